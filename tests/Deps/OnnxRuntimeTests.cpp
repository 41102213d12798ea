#include <onnxruntime_cxx_api.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

TEST(OnnxRuntimeTests, LibraryIsTheRelease)
{
    // The headers come from one package and the library from another: their versions must agree,
    // or the API table the headers index into has another layout.
    EXPECT_EQ(Ort::GetVersionString(), "1.21.0");
    EXPECT_NE(OrtGetApiBase()->GetApi(ORT_API_VERSION), nullptr);
}

TEST(OnnxRuntimeTests, MatMulRunsOnTheCpu)
{
    Ort::Env env(ORT_LOGGING_LEVEL_WARNING, "DepsTests");
    Ort::SessionOptions options;
    options.SetIntraOpNumThreads(1);
    Ort::Session session(env, VORNA_TEST_MATMUL_MODEL, options);

    // a . B with B = [[1, 2], [3, 4], [5, 6]] baked into the model.
    std::array<float, 6> a = { 1.0f, 0.0f, -1.0f, 0.5f, 2.0f, 4.0f };
    const std::array<int64_t, 2> shape = { 2, 3 };
    const Ort::MemoryInfo memory = Ort::MemoryInfo::CreateCpu(OrtArenaAllocator, OrtMemTypeDefault);
    Ort::Value input = Ort::Value::CreateTensor<float>(memory, a.data(), a.size(), shape.data(), shape.size());

    const char* inputNames[] = { "a" };
    const char* outputNames[] = { "y" };
    std::vector<Ort::Value> outputs = session.Run(Ort::RunOptions{ nullptr }, inputNames, &input, 1, outputNames, 1);
    ASSERT_EQ(outputs.size(), 1u);
    const float* y = outputs[0].GetTensorData<float>();
    EXPECT_EQ(outputs[0].GetTensorTypeAndShapeInfo().GetShape(), (std::vector<int64_t>{ 2, 2 }));
    EXPECT_FLOAT_EQ(y[0], 1 - 5);
    EXPECT_FLOAT_EQ(y[1], 2 - 6);
    EXPECT_FLOAT_EQ(y[2], 0.5f + 6 + 20);
    EXPECT_FLOAT_EQ(y[3], 1 + 8 + 24);
}
