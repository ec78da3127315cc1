#include "frontend/checkinput.h"

void CheckInput() {}
