/*
 * Defines the empty struct that HighThing in High.h builds on.
 */
#pragma once
struct LowThing {};
