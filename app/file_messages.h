// The messages the file commands show for the program-file reader's and
// writer's result codes.
#pragma once

// "Cannot Open File" ... "Bad File Format" for reader codes 1 to 6.
const char* read_error_text(int code);
// "Reserved File Name", "No such file or directory" ... "Disk Drive Full" for
// writer codes 1 to 7; "Unknown System Error" for any other code.
const char* write_error_text(int code);
