#pragma once

// MuJoCo's model and data types, named without including mujoco.h: headers that only pass them
// around stay light, and MuJoCo's headers stay in the .cpp files that call it.
struct mjModel_;
struct mjData_;
typedef struct mjModel_ mjModel;
typedef struct mjData_ mjData;
