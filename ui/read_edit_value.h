// The number in an input field, read with condotto's locale-free numeric
// syntax: optional blanks, an optional sign, digits with a point as decimal
// separator, an optional exponent. Empty or blank text gives 0.
#pragma once

#include "numeric/errors.h"

class QLineEdit;

// Text in a field that is not a number raises InputError: the message names
// the field (its accessible name, which the window sets to the field's
// label) and shows the text.
double readEditValue(const QLineEdit& edit);
