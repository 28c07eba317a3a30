// One fuzzer: libFuzzer's entry point over the target named at compile time (VANTOREL_FUZZ_TARGET).
#include "targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return vt::fuzz::VANTOREL_FUZZ_TARGET(data, size);
}
