#pragma once
// Large buffers filled at once (a facts file's bytes, its facts, the lines
// of a comparison) backed by huge pages where the system gives them on
// request (transparent_hugepage set to madvise, as Debian has it): one page
// fault for each 2 MiB instead of 512, which is most of the time it takes to
// fill them on a virtual machine.

#include <cstddef>

// Advises the kernel to back the whole 2 MiB pages inside the buffer with
// huge pages; where it cannot, nothing changes.
void AdviseHugePages(const void* data, size_t bytes);

// Grows the heap by about bytes at once, backed by huge pages, for a run
// that is about to fill that much with small allocations (the facts of a
// large file and their paths); the heap then keeps what it has grown to
// until the process ends. Nothing changes where the address space is
// limited (ulimit -v): there the heap grows no further than it is used.
void ReserveHugePageHeap(size_t bytes);

// The same for the buffer of a container (std::vector, std::string,
// QByteArray) after it has made room.
template <typename Container> void AdviseHugePagesFor(const Container& container) {
    AdviseHugePages(container.data(), size_t(container.capacity()) * sizeof(*container.data()));
}
