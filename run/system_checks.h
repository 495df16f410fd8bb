// The checks of a system of ducts (inputs.system), before anything of a run
// is created. Each refusal is an InputError whose message names the element
// ("Condotto 2 \"d2\"", "Giunzione 1 \"J1\"", "Estremità \"d1.left\"") and
// the field, and whose key is the dotted path of that field
// ("ducts.d2.length_mm"; a key of the whole system stays as it is: "dt_us").
//
// In this order:
//   the model's keys of the whole system within their rows' ranges;
//   names: every duct, plenum and junction named, once, without a point;
//   each duct as a single duct's checks take it (length within 1 .. the most
//   meshes of its mesh length, diameter, shape, friction, mesh length, the
//   time step below the stability limit of its meshes, its sections
//   covering it from 0 to its length without overlaps or gaps, its wall
//   with a temperature and a coefficient > 0, Colburn's with friction); all
//   ducts together at most maxMeshes meshes;
//   each end of a known duct, its values within the ranges of the keys they
//   stand for (a valve end's valve and discharge coefficients as the model's,
//   its plenum known; an open end's state as the ambient's, a reservoir's as a
//   plenum's);
//   each junction with two ports or more, of known ducts, a port in one
//   junction only and not given a condition of another kind in "ends", its
//   model known, its loss coefficients (model "perdite") one a port, 0..100;
//   every duct end with a condition; every plenum behind a valve end;
//   the system connected (through its junctions);
//   each sensor on a known duct, 0 < x <= L and on a mesh (as the single
//   duct's sensors).
struct RunInputs;
void checkSystem(const RunInputs& inputs);
