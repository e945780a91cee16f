// The program's rows of the window-class table (20 to 42).
#pragma once

enum : int {
  CONVERT = 20,
  CONV, BASE, CALC, CHAR, CONS, VECTR, CPLX, GRAPH, LIST, MATH, MATRX, MODE, STAT, STRNG,
  TEST, TOLER, VARS, CATALOG, SPECIALS,
  TITLEBAR = 40,
  DUMMY = 41,
  PRGM = 42,  // the programming menu: past the colour table, it dresses as CONVERT
};

void register_program_classes();
