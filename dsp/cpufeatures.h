#pragma once
// Instruction sets beyond baseline x86-64 that the processor and the system
// both support, for code that picks its build at run time. Safe to call
// before the runtime's own processor probe (from load-time initializers).

inline bool CpuHasAvx2()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

// AVX2 and FMA: also the condition under which the C library takes its FMA
// builds of sinf and powf.
inline bool CpuHasAvx2AndFma()
{
    return CpuHasAvx2() && __builtin_cpu_supports("fma");
}
