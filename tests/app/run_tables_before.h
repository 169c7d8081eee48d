#pragma once

// Runs on the simulated bench with the virtual clock, as the window measured
// them when its timer ran each slice on the window's own thread (recorded
// again once the meter switched on at the sweep's first potential and the
// timer's count was read safe from carries, which changed the readings'
// timing and so their noise, not the rules): the indices
// at the end, the number of information messages and the table (hexadecimal
// doubles, rows 1 .. Cycles).
inline constexpr const char* kRunTablesBefore = R"(
run vx610
indices 2 40
messages 0
row 1 0x1.9c511dc3a41dfp-27 0x1.9c64b62662e5p-27 0x1.9c73f438fc348p-27 0x1.9c851ae8cdcfap-27 0x1.9c98bf70e05d2p-27 0x1.9ca031c6fedb4p-27 0x1.9cbe706b46e03p-27 0x1.9cccb2fdd0108p-27 0x1.9ce17c68af637p-27 0x1.9cf2595da0bd1p-27 0x1.9cfc7d09551f8p-27 0x1.9d08a893c136dp-27 0x1.9d24ca993a449p-27 0x1.9d34fdccbf0ecp-27 0x1.9d452fa2a26b3p-27 0x1.9d555bfab9fa3p-27 0x1.9d6ac42b92105p-27 0x1.9d76e365951adp-27 0x1.9d8aea71fc9f2p-27 0x1.9d99feac6b59p-27 0x1.9db2944466292p-27 0x1.9d9d1a7c6431ep-27 0x1.9d868a1776f7fp-27 0x1.9d78db87f5b6ep-27 0x1.9d6615ba117b8p-27 0x1.9d5097cad4c5ap-27 0x1.9d3e01100a10bp-27 0x1.9d2d0fda28247p-27 0x1.9d1d76833a031p-27 0x1.9d159ec00daa3p-27 0x1.9cf94980523e2p-27 0x1.9ce9d01f1fd9cp-27 0x1.9cd5aa0ed6efp-27 0x1.9cc9812c71eb2p-27 0x1.9cb1d46a267bap-27 0x1.9ca5287c370f1p-27 0x1.9c97dfff08631p-27 0x1.9c8897b5a733fp-27 0x1.9c7479557b9c3p-27 0x1.9c603d15c8201p-27 0x1.9c54afdc76192p-27
row 2 0x1.9c54afdc76192p-27 0x1.9e099224e0db1p-27 0x1.9e192b7bcefc3p-27 0x1.9e30f67c43544p-27 0x1.9e3ddf24d5a01p-27 0x1.9e4fb9145b282p-27 0x1.9e62237050b9fp-27 0x1.9e6f045121ebp-27 0x1.9e7d96e920078p-27 0x1.9e948824e1a8dp-27 0x1.9ea52bb4ce98bp-27 0x1.9ebc96702fdcbp-27 0x1.9ec49d5a9a487p-27 0x1.9ede267d02a73p-27 0x1.9eed93670ccf7p-27 0x1.9f00e6c2f02cbp-27 0x1.9f0c83db5bebap-27 0x1.9f1f985ba33f7p-27 0x1.9f3377d6563f5p-27 0x1.9f4353bb8413bp-27 0x1.9f58caa882775p-27 0x1.9f48b72b7f97fp-27 0x1.9f34fc141f2cfp-27 0x1.9f1b4e772be0bp-27 0x1.9f127344bc125p-27 0x1.9efd8589b40c1p-27 0x1.9eef01837a02ap-27 0x1.9ed5870f1732ap-27 0x1.9ec65ca53de7ep-27 0x1.9eb696ef7aa44p-27 0x1.9ea08b6ed1783p-27 0x1.9e92260cef0e3p-27 0x1.9e84c26f1e657p-27 0x1.9e70b93bb9e9ap-27 0x1.9e60d69b03604p-27 0x1.9e52c5f4900e7p-27 0x1.9e38c1ff0acc7p-27 0x1.9e269e5dbc9f1p-27 0x1.9e1670a6321ccp-27 0x1.9e01ba61b4819p-27 0x1.9df5fa9500a5fp-27
run vx420
indices 2 6
messages 0
row 1 0x1.9c50c3b136037p-27 0x1.9c61368ed15b3p-27 0x1.9c65b2f9cd2d4p-27 0x1.9cbd2d1ffbae7p-27 0x1.9c7566703e8cap-27 0x1.9c4b87df1039p-27 0x1.9c56beea85c64p-27
row 2 0x1.9c56beea85c64p-27 0x1.9e2f459a22e45p-27 0x1.9e377f08f0903p-27 0x1.9e324336cac5bp-27 0x1.9e34816c48aecp-27 0x1.9e0fdead40259p-27 0x1.9e0aa2db1a5b1p-27
run vx530
indices 3 8
messages 0
row 1 0x1.9c2cbde57df91p-27 0x1.9de2ef5b7f57ap-27 0x1.9df5b39283314p-27 0x1.9dd68db957ad6p-27 0x1.9e31095029c8p-27 0x1.9e441a16d805p-27 0x1.9e2b26f8be324p-27 0x1.9e16f9014edcep-27 0x1.9da5428676aacp-27
row 2 0x1.9da5428676aacp-27 0x1.9f6f380b08777p-27 0x1.9f85aa9943e8dp-27 0x1.9fc751b1d9f22p-27 0x1.9fe0fe792428fp-27 0x1.9fe78197dbf5ap-27 0x1.9fae6451b9b3cp-27 0x1.9f9241d32fa57p-27 0x1.9faea19175366p-27
row 3 0x1.9faea19175366p-27 0x1.a148833c74835p-27 0x1.a13a4df10276p-27 0x1.a1647ecfd4c14p-27 0x1.a18f2470247dap-27 0x1.a15e29a0e9968p-27 0x1.a165647ed3eb4p-27 0x1.a14b5803f4b85p-27 0x1.a0efd44a49fa2p-27
)";
