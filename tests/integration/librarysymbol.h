/*
 * Finds where a named symbol lies in memory and how large it is. It reads the 64-bit ELF file's
 * section headers, scans every SHT_SYMTAB table for an entry whose name matches, then adds the
 * load base taken from the library's link map. A file that is not ELF64, a failed read, or a
 * library not already loaded all give an empty SymbolSpan.
 */
#pragma once

// Where a symbol of a loaded library lies in this process, read from the
// library's own symbol table: hidden symbols too, which dlsym cannot see.

#include <dlfcn.h>
#include <elf.h>
#include <link.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace zelk::test {

struct SymbolSpan {
    const char* address = nullptr; // null when not found
    size_t size = 0;
};

inline SymbolSpan symbolIn(const std::string& library, const std::string& name)
{
    std::ifstream file(library, std::ios::binary);
    const auto read = [&file](uint64_t offset, void* to, size_t bytes) {
        file.seekg(static_cast<std::streamoff>(offset));
        return static_cast<bool>(file.read(static_cast<char*>(to), static_cast<std::streamsize>(bytes)));
    };
    Elf64_Ehdr header{};
    // The entry-size check makes the raw read into a vector of Elf64_Shdr line up with the headers
    // as they lie in the file.
    if (!read(0, &header, sizeof header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_shentsize != sizeof(Elf64_Shdr))
        return {};
    std::vector<Elf64_Shdr> sections(header.e_shnum);
    if (!read(header.e_shoff, sections.data(), sections.size() * sizeof(Elf64_Shdr)))
        return {};
    for (const Elf64_Shdr& table : sections) {
        if (table.sh_type != SHT_SYMTAB || table.sh_link >= sections.size())
            continue;
        std::vector<Elf64_Sym> symbols(table.sh_size / sizeof(Elf64_Sym));
        std::vector<char> names(sections[table.sh_link].sh_size + 1, '\0');
        if (!read(table.sh_offset, symbols.data(), symbols.size() * sizeof(Elf64_Sym)) ||
            !read(sections[table.sh_link].sh_offset, names.data(), names.size() - 1))
            return {};
        for (const Elf64_Sym& symbol : symbols) {
            if (symbol.st_name >= names.size() - 1 || name != names.data() + symbol.st_name)
                continue;
            // RTLD_NOLOAD only returns a handle if the library is already mapped, and never loads
            // it. The dlclose below drops just the reference taken here.
            void* handle = dlopen(library.c_str(), RTLD_LAZY | RTLD_NOLOAD);
            link_map* map = nullptr;
            if (!handle)
                return {};
            const bool found = dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map;
            dlclose(handle);
            if (!found)
                return {};
            // l_addr is the difference between where the library was loaded and the addresses in
            // its file, so adding st_value gives the symbol's address in this process.
            return {reinterpret_cast<const char*>(map->l_addr + symbol.st_value), symbol.st_size};
        }
    }
    return {};
}

} // namespace zelk::test
