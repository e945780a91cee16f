// Where received variables go: one file per variable, NAME.85P for a
// program and the variable's own extension otherwise, written through the
// same safe replacement as saves.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "link/link_receive.h"
#include "ti85file/program_file.h"

// The file name of a variable (variable_file_name).
std::string received_file_name(const TiVariable& variable);

// The bytes of the variable's file.
std::vector<std::uint8_t> received_file_image(const TiVariable& variable,
                                              FileClock clock = local_file_date);

// Writes the variable's file at path; a writer result (WRITE_OK on success).
std::uint16_t save_received_variable(const TiVariable& variable, const std::string& path);

// The variable as it goes into directory without replacing a file: as it
// is when its own file is free; else renamed, its name with 2, 3, ... at
// the end (shortened to keep within 8 characters: GREEK2, PROGRA10), the
// first whose file no file has and that taken (when given) does not refuse,
// never a reserved name (Q2). *path gets its file.
TiVariable free_variable(const TiVariable& variable, const std::string& directory,
                         std::string* path, bool (*taken)(const std::string& path) = nullptr);

// One line for each refused variable ("BACKUP: a backup cannot be received;
// skipped"), for the message at the end.
std::vector<std::string> refused_lines(const TiReceived& received);
