#include "registers/frmBookIssueRegister.h"
