// The out-of-memory stop. Whatever the library's own code allocates comes through here, standard
// containers included, so nothing ever throws std::bad_alloc. The linker's version script keeps
// these operators inside the library: the host's own are neither replaced nor used.

#include <cstdlib>
#include <new>

#include "runtime/emergency.h"

void* operator new(std::size_t size) {
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) tumblewick::abort_with_line("memory allocation of ", size, " bytes failed");
  return block;
}

void operator delete(void* block) noexcept { std::free(block); }

void operator delete(void* block, std::size_t /*size*/) noexcept { std::free(block); }
