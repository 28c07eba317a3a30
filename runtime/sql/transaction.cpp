#include "sql/transaction.h"
