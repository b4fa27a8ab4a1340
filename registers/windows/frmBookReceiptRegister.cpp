#include "registers/windows/frmBookReceiptRegister.h"
