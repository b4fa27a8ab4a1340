#include "registers/frmBookReceiptRegister.h"
