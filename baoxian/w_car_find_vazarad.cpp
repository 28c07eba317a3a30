/*
 * Sets its class name after the base constructor has run, so this name is the one that stays.
 */
#include "w_car_find_vazarad.h"

w_car_find_vazarad::w_car_find_vazarad() {
    setClassName("w_car_find_vazarad");
}
