#pragma once
// Saturation curves of the bass engine. The engine uses Sat_Tape; the others
// are kept alongside it. Each works in the stated mix of single and double
// precision so its results are reproducible to the bit.

// Linear inside +-t, reciprocal shoulder outside it; x unchanged when t is 1.
float Sat_Tape(float x, float t);
// Sat_Tape's shoulders for any t (t >= 1 counts as 0.99), without the shortcut.
float Sat_Reziprok(float x, float t);
// Sine shoulders above t, flat beyond +-1.
float Sat_Sinus(float x, float t);
// Sine shoulder on the positive side, reciprocal shoulder on the negative side.
float Sat_Tube(float x, float t);
float Sat_Exp(float x);
float Sat_ExpSin(float x);
float Sat_Extrem(float x);
