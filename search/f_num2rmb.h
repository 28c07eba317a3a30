// f_num2rmb: a money amount written in Chinese capital numerals, the amount-in-words line of receipts and
// bills (100.50 -> " 壹佰元伍角").
#pragma once

#include <string>

#include "value/value.h"

// The amount in words, rounded half away from zero to the cent first, so that the words say what the
// printed figure says. Amounts of one yuan or more start with one blank (" 壹拾元整", negative "负
// 壹拾元整"); below one yuan the text starts with 零元 ("零元伍角"). 元 follows every non-zero integer part.
// A null amount, and one of 10^13 yuan or more, give an empty text. A double argument is read through its
// shortest decimal text.
std::string f_num2rmb(const vt::Value& ad_amout);
