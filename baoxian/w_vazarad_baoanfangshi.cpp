/*
 * Sets the window's class name, title and size, nothing more.
 */
#include "w_vazarad_baoanfangshi.h"

w_vazarad_baoanfangshi::w_vazarad_baoanfangshi() {
    setClassName("w_vazarad_baoanfangshi");
    setTitle("设置保案方式");
    resize(2789, 1624);
}
