// The wave transport of many meshes at once (waveTransport, wave_transport.h)
// on the vector units of the power kernel in use, from the amplitude ratios
// the last mesh update kept, lane by lane in the scalar order of operations
// with IEEE divisions and no fused multiply-add, so every lane gives the
// scalar transport's bits. The four cases of the characteristics (chosen by
// exact equality of the amplitude ratios) are all computed and the lane's
// own one is kept. A lane whose transport would warn (a step too long for
// the mesh, sonic flow) or fail (a zero divisor, a result that is not
// finite, in the quotients the scalar code forms whichever case it takes)
// gets NaN as A, and the caller runs the scalar transport for its mesh.
#pragma once

#include <cstddef>

// What the transport reads of the meshes, by lane.
struct TransportLaneMeshes {
    const double* xRin;   // rightward wave entering at the left end   [-]
    const double* xRout;  // rightward wave arriving at the right end  [-]
    const double* xLin;   // leftward wave entering at the right end   [-]
    const double* xLout;  // leftward wave arriving at the left end    [-]
    const double* aRef;   // [m/s]
    const double* g4;
    const double* g5;
    const double* g6;
};

// For i < n, meshes of length dx [m] over dt [s]: the new waves A (NaN as
// above) and B, and waveTravel [m].
void waveTransportLanes(std::size_t n, const TransportLaneMeshes& m, double dx, double dt, double* a, double* b,
                        double* travel);
