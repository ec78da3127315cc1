#include "frontend/startup.h"

int main() {
    StartEngine();
}
