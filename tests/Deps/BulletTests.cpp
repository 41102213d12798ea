#include <btBulletDynamicsCommon.h>

#include <gtest/gtest.h>

// Debian ships Bullet twice: "bullet" in single precision and "bullet-float64" in double. Headers
// of one with the libraries of the other disagree on every structure's layout and corrupt memory
// without a word, so the build must have taken the single-precision pair.
TEST(BulletTests, HeadersAndLibrariesAreSinglePrecision)
{
    EXPECT_EQ(sizeof(btScalar), 4u);
    EXPECT_EQ(sizeof(btVector3), 16u);
}

// A sphere falling freely for one second of 60 steps, one update per step: semi-implicit Euler
// gives y_n = y_0 − g·dt²·n(n+1)/2 exactly, which a layout mismatch would never produce.
TEST(BulletTests, SphereFallsAsSemiImplicitEulerSays)
{
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
    world.setGravity(btVector3(0, -9.81f, 0));

    btSphereShape sphere(0.5f);
    btVector3 inertia;
    sphere.calculateLocalInertia(1.0f, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &sphere, inertia);
    info.m_startWorldTransform.setOrigin(btVector3(0, 100, 0));
    btRigidBody body(info);
    world.addRigidBody(&body);

    const float dt = 1.0f / 60.0f;
    for (int i = 0; i < 60; ++i)
        EXPECT_EQ(world.stepSimulation(dt, 0), 1);
    const double expected = 100.0 - 9.81 * double(dt) * double(dt) * 60.0 * 61.0 / 2.0;
    EXPECT_NEAR(body.getWorldTransform().getOrigin().y(), expected, 1e-3);
    world.removeRigidBody(&body);
}
