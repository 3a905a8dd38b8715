#include "engine/core/Log.h"

int main() {
    engine::platformLog("Bramsel Lines: no screen exists yet.");
    return 0;
}
