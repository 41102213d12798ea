#pragma once

// MuJoCo's model, data, specification and file-system types, named without including mujoco.h:
// headers that only pass them around stay light, and MuJoCo's headers stay in the .cpp files that
// call it.
struct mjModel_;
struct mjData_;
struct mjSpec_;
struct mjVFS_;
typedef struct mjModel_ mjModel;
typedef struct mjData_ mjData;
typedef struct mjSpec_ mjSpec;
typedef struct mjVFS_ mjVFS;
