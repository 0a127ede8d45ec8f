// The choices of the single-instance component: what a start beyond the allowed number of
// instances does, and how it hands its parameters over.
#pragma once

namespace desktop {

enum class TFoundAction {
    faRestoreAndQuit = 0,  // bring the running instance to the front, then end
    faRestore = 1,         // bring it to the front and go on
    faQuit = 2,            // end
    faNone = 3,            // neither
};

enum class TParamPassing {
    ppSeparate = 0,  // macro "PARAM": one OnParam call per parameter
    ppOneTurn = 1,   // macro "PARAMS": one OnParams call with all parameters
};

}  // namespace desktop
