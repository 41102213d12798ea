#include "Vorna/Asset/AssetImporter.h"
#include "Vorna/Asset/AssetManager.h"
#include "Vorna/Asset/AssetManager/EditorAssetManager.h"
#include "Vorna/Asset/EnvironmentSerializer.h"
#include "Vorna/Asset/FontSerializer.h"
#include "Vorna/Asset/MaterialAssetSerializer.h"
#include "Vorna/Asset/TextureSerializer.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Renderer/Environment.h"
#include "Vorna/Renderer/Font.h"
#include "Vorna/Renderer/MaterialAsset.h"
#include "Vorna/Renderer/ShaderLibrary.h"
#include "Vorna/Renderer/Texture.h"
#include "Vorna/Serialization/FileStreamReader.h"
#include "Vorna/Serialization/FileStreamWriter.h"

#include "Gpu/ImmediateRendererTest.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <vector>

namespace Vorna {

namespace {

// Lavapipe runs on the CPU: environments of 32 texels a side.
constexpr uint32_t Resolution = 32;

// A project folder opened by a real editor asset manager on the GPU application, whose importer
// table has the serializers of the engine. This thread is the main thread; "the asset thread"
// below is any other thread.
class AssetFileGpuTest : public TestSupport::ImmediateRendererTest
{
protected:
	void SetUp() override
	{
		ImmediateRendererTest::SetUp();
		for (const char* name : { "EquirectangularToCubeMap", "EnvironmentMipFilter", "EnvironmentIrradiance" })
			Renderer::GetShaderLibrary()->Load(std::string("Resources/Shaders/") + name + ".glsl");
		Renderer::GetConfig().EnvironmentMapResolution = Resolution;
		Log::SetTagDetails("AssetSystem", { true, Log::Level::Trace });
		Log::SetTagDetails("AssetManager", { true, Log::Level::Trace });

		m_Folder = std::filesystem::temp_directory_path() / ("VornaAssetFiles-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
		std::filesystem::remove_all(m_Folder);
		std::filesystem::create_directories(m_Folder / "Assets");
		m_Project = Ref<Project>::Create();
		m_Project->GetConfig().ProjectDirectory = m_Folder;
		Project::SetActiveState(m_Project, nullptr);
		m_Manager = Ref<EditorAssetManager>::Create();
		Project::SetActiveState(m_Project, m_Manager);
	}
	void TearDown() override
	{
		unsetenv("OVERRIDE_SOLUTION_DIR");
		m_Manager->Shutdown();
		Project::SetActiveState(nullptr, nullptr);
		m_Manager = nullptr;
		AssetImporter::Shutdown();
		std::filesystem::remove_all(m_Folder);
		ImmediateRendererTest::TearDown();
	}

	std::filesystem::path AssetPath(const std::string& name) const { return m_Folder / "Assets" / name; }

	// An RGBA image of `width` x `height` in one colour.
	void WritePng(const std::string& name, int width, int height, uint8_t red)
	{
		const std::vector<uint8_t> pixels(size_t(width) * height * 4, red);
		ASSERT_NE(stbi_write_png(AssetPath(name).c_str(), width, height, 4, pixels.data(), width * 4), 0);
	}

	// A sky brighter overhead.
	void WriteSky(const std::string& name)
	{
		constexpr int Width = 64, Height = 32;
		std::vector<float> pixels(size_t(Width) * Height * 3);
		for (int y = 0; y < Height; ++y)
			for (int x = 0; x < Width; ++x)
				for (int channel = 0; channel < 3; ++channel)
					pixels[(size_t(y) * Width + x) * 3 + channel] = 0.2f + float(Height - y) / float(Height) * (channel + 1);
		ASSERT_NE(stbi_write_hdr(AssetPath(name).c_str(), Width, Height, 3, pixels.data()), 0);
	}

	// Replaces the file's bytes and gives it a write time `seconds` later than before.
	void Touch(const std::string& name, const std::function<void()>& rewrite, int seconds)
	{
		const auto writeTime = std::filesystem::last_write_time(AssetPath(name));
		rewrite();
		std::filesystem::last_write_time(AssetPath(name), writeTime + std::chrono::seconds(seconds));
	}

	AssetMetadata Import(const std::string& name) { return m_Manager->GetMetadata(m_Manager->ImportAsset(AssetPath(name))); }

	template<typename Function>
	static void OnAnotherThread(Function&& function)
	{
		std::thread thread(std::forward<Function>(function));
		thread.join();
	}

	// The editor's frame as far as assets go: queued events, then the sync of the asset thread.
	// Without the frame start, so that only the sync can have run a finished load's upload.
	void RunFrame()
	{
		m_Application->ProcessEvents();
		m_Manager->SyncWithAssetThread();
	}

	bool RunFramesUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10))
	{
		const auto deadline = std::chrono::steady_clock::now() + limit;
		while (!done())
		{
			if (std::chrono::steady_clock::now() > deadline)
				return false;
			RunFrame();
			std::this_thread::sleep_for(std::chrono::milliseconds(5));
		}
		return true;
	}

	// True when any texel byte of mip 0 of the cube's first face is not zero.
	bool IsLit(const TextureCube& cube)
	{
		const std::vector<uint8_t> bytes = ReadLevel(*cube.GetImage(), 0, 0);
		return std::any_of(bytes.begin(), bytes.end(), [](uint8_t byte) { return byte != 0; });
	}

	static bool HasImage(const Ref<Texture2D>& texture) { return texture && texture->GetImage() && texture->GetImage()->GetHandle(); }

	std::filesystem::path m_Folder;
	Ref<Project> m_Project;
	Ref<EditorAssetManager> m_Manager;
	TextureSerializer m_Textures;
	EnvironmentSerializer m_Environments;
};

// On the main thread the GPU image exists at once; on the asset thread the decoded texture is a
// success whose upload waits for the next frame start.
TEST_F(AssetFileGpuTest, TexturesLoadOnBothThreadsAndTheAssetThreadsUploadFollows)
{
	WritePng("Wood.png", 4, 2, 200);
	const AssetMetadata metadata = Import("Wood.png");

	Ref<Asset> onMain;
	ASSERT_TRUE(m_Textures.TryLoadData(metadata, onMain));
	EXPECT_TRUE(onMain->IsValid());
	EXPECT_EQ(onMain->Handle, metadata.Handle);
	EXPECT_TRUE(HasImage(onMain.As<Texture2D>()));

	Ref<Asset> onAssetThread;
	bool loaded = false;
	OnAnotherThread([&] { loaded = m_Textures.TryLoadData(metadata, onAssetThread); });
	ASSERT_TRUE(loaded);
	const Ref<Texture2D> texture = onAssetThread.As<Texture2D>();
	EXPECT_TRUE(texture->IsValid());
	EXPECT_FALSE(HasImage(texture)) << "the upload is queued";
	Renderer::BeginFrame();
	ASSERT_TRUE(HasImage(texture));
	EXPECT_EQ(texture->GetSize(), glm::uvec2(4, 2));

	// Saving leaves the user's image alone.
	const auto before = std::filesystem::last_write_time(AssetPath("Wood.png"));
	AssetImporter::Serialize(metadata, texture);
	EXPECT_EQ(std::filesystem::last_write_time(AssetPath("Wood.png")), before);
}

// A touched image reloads once on the asset thread and is uploaded before the main thread takes it
// in; a corrupted one reloads once as the error texture and is not tried again.
TEST_F(AssetFileGpuTest, ATouchedPngReloadsOnceAndACorruptedOneFailsOnce)
{
	// An engine root with the error texture the build installs.
	const std::filesystem::path textures = m_Folder / "root" / "PindoEditor" / "Resources" / "Textures";
	std::filesystem::create_directories(textures);
	std::filesystem::copy_file(TestSupport::EditorProgramPath().parent_path() / "Data" / "Resources" / "Textures" / "ErrorTexture.png", textures / "ErrorTexture.png");
	setenv("OVERRIDE_SOLUTION_DIR", (m_Folder / "root").c_str(), 1);

	WritePng("Wood.png", 4, 4, 100);
	const AssetHandle handle = m_Manager->ImportAsset(AssetPath("Wood.png"));
	const Ref<Texture2D> first = AssetManager::GetAsset<Texture2D>(handle);
	ASSERT_TRUE(HasImage(first));
	RunFrame(); // the asset thread now watches the file

	size_t logStart = LogSinceStart().size();
	Touch("Wood.png", [&] { WritePng("Wood.png", 8, 8, 50); }, 10);
	ASSERT_TRUE(RunFramesUntil([&] { return AssetManager::GetAsset<Texture2D>(handle) != first; })) << LogSinceStart();
	const Ref<Texture2D> reloaded = AssetManager::GetAsset<Texture2D>(handle);
	EXPECT_TRUE(HasImage(reloaded)) << "valid in the frame that took it in";
	EXPECT_EQ(reloaded->GetSize(), glm::uvec2(8, 8));
	std::this_thread::sleep_for(std::chrono::milliseconds(500));
	RunFrame();
	std::string log = LogSinceStart().substr(logStart);
	EXPECT_EQ(Count(log, "RELOADING ASSET - Wood.png"), 1u) << log;
	EXPECT_EQ(Count(log, "Finished loading asset Wood.png"), 1u) << log;

	logStart = LogSinceStart().size();
	Touch("Wood.png", [&] { std::ofstream(AssetPath("Wood.png"), std::ios::binary | std::ios::trunc) << "\x89PNG broken"; }, 20);
	const auto start = std::chrono::steady_clock::now();
	while (std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
	{
		RunFrame();
		std::this_thread::sleep_for(std::chrono::milliseconds(20));
	}
	log = LogSinceStart().substr(logStart);
	EXPECT_EQ(Count(log, "RELOADING ASSET"), 1u) << log;
	EXPECT_EQ(Count(log, "[error]"), 1u) << log;
	EXPECT_EQ(Count(log, "Failed to load texture from file"), 1u) << log;
	const Ref<Texture2D> broken = AssetManager::GetAsset<Texture2D>(handle);
	ASSERT_TRUE(broken);
	EXPECT_TRUE(broken->UsesErrorTexture());
}

// An environment loaded on the asset thread is black at once and lit once the queued build has run
// at the next frame start; packed, it carries its cubes' pixels and reads back lit at the same size.
TEST_F(AssetFileGpuTest, EnvironmentsBuildAfterTheNextFrameAndPackWithTheirPixels)
{
	WriteSky("Sky.hdr");
	const AssetMetadata metadata = Import("Sky.hdr");

	Ref<Asset> asset;
	bool loaded = false;
	OnAnotherThread([&] { loaded = m_Environments.TryLoadData(metadata, asset); });
	ASSERT_TRUE(loaded);
	const Ref<Environment> environment = asset.As<Environment>();
	EXPECT_EQ(environment->Handle, metadata.Handle);
	EXPECT_EQ(environment->GetRadianceMap(), Renderer::GetBlackCubeTexture());
	EXPECT_EQ(environment->GetIrradianceMap(), Renderer::GetBlackCubeTexture());
	Renderer::BeginFrame();
	const auto [radiance, irradiance] = environment->GetMaps();
	ASSERT_NE(radiance, Renderer::GetBlackCubeTexture());
	ASSERT_NE(irradiance, Renderer::GetBlackCubeTexture());
	EXPECT_EQ(radiance->GetWidth(), Resolution);
	EXPECT_TRUE(IsLit(*radiance));

	// Packed from the manager's own loaded environment (built on this thread).
	const std::filesystem::path pack = m_Folder / "pack.bin";
	AssetSerializationInfo info;
	{
		FileStreamWriter writer(pack);
		writer.WriteZero(5);
		ASSERT_TRUE(AssetImporter::SerializeToAssetPack(metadata.Handle, writer, info));
		ASSERT_TRUE(writer.Close());
	}
	EXPECT_EQ(info.Offset, 5u);
	EXPECT_EQ(info.Size, std::filesystem::file_size(pack) - 5);
	const Ref<Environment> packed = AssetManager::GetAsset<Environment>(metadata.Handle);
	FileStreamReader reader(pack);
	AssetPackFile::AssetInfo entry;
	entry.PackedOffset = info.Offset;
	entry.PackedSize = info.Size;
	const Ref<Environment> unpacked = m_Environments.DeserializeFromAssetPack(reader, entry).As<Environment>();
	ASSERT_TRUE(unpacked);
	for (const auto& [original, read] : { std::pair(packed->GetRadianceMap(), unpacked->GetRadianceMap()), std::pair(packed->GetIrradianceMap(), unpacked->GetIrradianceMap()) })
	{
		ASSERT_TRUE(read);
		EXPECT_EQ(read->GetSize(), original->GetSize());
		EXPECT_EQ(read->GetFormat(), original->GetFormat());
		EXPECT_TRUE(IsLit(*read));
	}

	// A missing image on the main thread: the renderer's error, black maps, still a loaded asset.
	Ref<Asset> missing;
	AssetMetadata gone = metadata;
	gone.FilePath = "Gone.hdr";
	ASSERT_TRUE(m_Environments.TryLoadData(gone, missing));
	EXPECT_EQ(missing.As<Environment>()->GetRadianceMap(), Renderer::GetBlackCubeTexture());
	EXPECT_NE(LogSinceStart().find("Failed to load environment map: "), std::string::npos);
}

// A font's pack entry is its name (the file's stem) and the file's bytes; reading it back gives a
// font of that name.
TEST_F(AssetFileGpuTest, FontsPackTheirNameAndFileBytes)
{
	std::ofstream(AssetPath("Label.ttf"), std::ios::binary) << "not really a font";
	const AssetMetadata metadata = Import("Label.ttf");
	ASSERT_TRUE(AssetManager::GetAsset<Font>(metadata.Handle)) << "a font file that cannot be read still loads";

	const std::filesystem::path pack = m_Folder / "pack.bin";
	AssetSerializationInfo info;
	{
		FileStreamWriter writer(pack);
		ASSERT_TRUE(AssetImporter::SerializeToAssetPack(metadata.Handle, writer, info));
		ASSERT_TRUE(writer.Close());
	}
	EXPECT_EQ(info.Size, 8 + 5 + 8 + 17u);
	FileStreamReader reader(pack);
	const Ref<Font> font = FontSerializer().DeserializeFromAssetPack(reader, {}).As<Font>();
	ASSERT_TRUE(font);
	EXPECT_EQ(font->GetName(), "Label");
}

// A map holding the renderer's white texture is written as 0, like an empty one.
TEST_F(AssetFileGpuTest, AMaterialMapHoldingTheWhiteTextureIsWrittenAsNone)
{
	const Ref<Texture2D> white = Renderer::GetWhiteTexture();
	ASSERT_TRUE(white);
	const Ref<MaterialAsset> material = Ref<MaterialAsset>::Create(false);
	material->SetAlbedoMap(white->Handle);
	const std::string text = MaterialAssetSerializer().SerializeToYAML(material);
	EXPECT_NE(text.find("  AlbedoMap: 0\n"), std::string::npos) << text;
}

} // namespace

} // namespace Vorna
