#include "registers/windows/frmBookIssueRegister.h"
