// libFuzzer entry for the save-file reader: any input, checked against the properties in
// NrbfFuzzCheck.h; a broken property aborts so that the fuzzer keeps the input.
#include <cstdio>
#include <cstdlib>

#include "fuzz/NrbfFuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string broken = CheckNrbfInput(std::span(data, size));
  if (!broken.empty()) {
    std::fprintf(stderr, "%s\n", broken.c_str());
    std::abort();
  }
  return 0;
}
