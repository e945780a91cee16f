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

// directory/name, or directory/NAME-2.EXT, -3, ... when that exists: the
// first name no file has, and that taken (when given) does not refuse.
std::string free_file_path(const std::string& directory, const std::string& file_name,
                           bool (*taken)(const std::string& path) = nullptr);

// One line for each refused variable ("BACKUP: a backup cannot be received;
// skipped"), for the message at the end.
std::vector<std::string> refused_lines(const TiReceived& received);
