#include "Vorna/Physics/Mujoco/MujocoSceneAsset.h"

#include "Vorna/Core/ScopedTimer.h"
#include "Vorna/Editor/EditorAppLog.h"
#include "Vorna/Physics/Mujoco/MujocoXmlDependencies.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Utilities/FileSystem.h"

#include <mujoco/mujoco.h>

#include <algorithm>
#include <array>
#include <memory>
#include <utility>

namespace Vorna {

namespace {

// sqrt(1/2) to single precision: a quarter turn about X.
constexpr float HalfSqrt2 = 0.70710677f;
constexpr uint64_t FnvPrime = 1099511628211ull;
constexpr byte CarriageReturn = 13;

struct SpecDeleter
{
	void operator()(mjSpec* spec) const { mj_deleteSpec(spec); }
};
using SpecPtr = std::unique_ptr<mjSpec, SpecDeleter>;

// FNV-1a over the bytes, carriage returns left out so that CR-LF and LF files hash alike. The
// state stays in a local: bytes may alias the caller's variable, which would otherwise be stored
// and reloaded for every byte.
void FoldBytes(uint64_t& hash, const byte* data, uint64_t size)
{
	uint64_t state = hash;
	for (uint64_t i = 0; i < size; ++i)
	{
		if (data[i] != CarriageReturn)
			state = (state ^ data[i]) * FnvPrime;
	}
	hash = state;
}

void FoldText(uint64_t& hash, std::string_view text)
{
	FoldBytes(hash, reinterpret_cast<const byte*>(text.data()), text.size());
}

void FoldFile(uint64_t& hash, const std::filesystem::path& path)
{
	Buffer bytes = FileSystem::ReadBytes(path);
	if (bytes.Data && bytes.Size != 0)
		FoldBytes(hash, bytes.Data, bytes.Size);
	bytes.Release();
}

// The dependency's path relative to `folder`, lexically normalised: the name a packed entry of
// the same file carries, and independent of where the project lies.
std::string RelativeKey(const std::filesystem::path& dependency, const std::filesystem::path& folder)
{
	std::error_code error;
	std::filesystem::path relative = std::filesystem::relative(dependency, folder, error);
	if (error || relative.empty())
		relative = dependency.lexically_relative(folder);
	return relative.lexically_normal().generic_string();
}

// MuJoCo's own gravity compensation is turned off: the engine's stepping applies it itself, and
// both together would lift the bodies twice.
void StripGravityCompensation(mjSpec* spec, const std::filesystem::path& filePath)
{
	uint32_t stripped = 0;
	for (mjsElement* element = mjs_firstElement(spec, mjOBJ_BODY); element; element = mjs_nextElement(spec, element))
	{
		mjsBody* body = mjs_asBody(element);
		if (body && body->gravcomp != 0.0)
		{
			body->gravcomp = 0.0;
			++stripped;
		}
	}
	if (stripped > 0)
		EditorAppLog::Warn("Stripped gravcomp from {0} bodies in {1} (engine handles gravity comp in C++)", stripped, filePath.string());
}

} // namespace

MujocoSceneAsset::MujocoSceneAsset(std::filesystem::path filePath) : m_FilePath(std::move(filePath))
{
	SetConvertZUpToYUp(true);
	ScopedTimer timer("MujocoSceneAsset::ctor");
	LoadModel(nullptr, false);
}

MujocoSceneAsset::MujocoSceneAsset(std::filesystem::path rootFile, std::vector<MujocoVFS::PackedFileEntry> entries, Buffer blob)
	: m_PackedFiles(std::move(entries)), m_PackedBuffer(blob), m_FilePath(std::move(rootFile))
{
	SetConvertZUpToYUp(true);
	ScopedTimer timer("MujocoSceneAsset::ctor (from packed)");
	MujocoVFS vfs(m_PackedFiles, m_PackedBuffer);
	if (!vfs.GetPtr())
	{
		EditorAppLog::Error("Failed to create MuJoCo VFS for: {0}", m_FilePath.string());
		return;
	}
	LoadModel(vfs.GetPtr(), true);
}

MujocoSceneAsset::~MujocoSceneAsset()
{
	mj_deleteModel(std::exchange(m_Model, nullptr));

	if (Ref<AssetManagerBase> manager = Project::GetAssetManager())
	{
		std::scoped_lock lock(m_MeshCacheMutex);
		for (const auto& [key, handle] : m_MeshCache)
			manager->UnloadAsset(handle);
		m_MeshCache.clear();
	}
	m_PackedBuffer.Release();
}

void MujocoSceneAsset::LoadModel(const mjVFS* vfs, bool packed)
{
	const std::string path = m_FilePath.string();
	const char* source = packed ? " from packed" : "";

	std::array<char, 1024> error{};
	SpecPtr spec(mj_parseXML(path.c_str(), vfs, error.data(), static_cast<int>(error.size())));
	if (!spec)
	{
		EditorAppLog::Error("Failed to parse XML into mjSpec while constructing{0}: {1}", source, path);
		EditorAppLog::Error("MuJoCo XML Parse Error: {0}", error.data());
		return;
	}

	StripGravityCompensation(spec.get(), m_FilePath);
	m_Model = mj_compile(spec.get(), vfs);
	if (!m_Model)
	{
		// MuJoCo's text names the file it could not use (a mesh named in the wrong case, say).
		const char* compileError = mjs_getError(spec.get());
		EditorAppLog::Error("Failed to compile MuJoCo model from spec while constructing{0}: {1}", source, path);
		EditorAppLog::Error("MuJoCo Model Compile Error: {0}", compileError ? compileError : "<unknown error>");
		return;
	}
	BuildBodyAndSiteNames();
	BuildActuators();
}

void MujocoSceneAsset::BuildBodyAndSiteNames()
{
	m_BodyAndSiteNames.clear();
	auto append = [this](mjtObj type, int id) {
		const char* name = mj_id2name(m_Model, type, id);
		if (name && *name)
			m_BodyAndSiteNames.emplace_back(name);
	};
	for (int body = 1; body < m_Model->nbody; ++body) // 0 is the world
		append(mjOBJ_BODY, body);
	for (int site = 0; site < m_Model->nsite; ++site)
		append(mjOBJ_SITE, site);
}

void MujocoSceneAsset::BuildActuators()
{
	m_Actuators.assign(static_cast<size_t>(m_Model->nu), MujocoActuator{});
	for (int i = 0; i < m_Model->nu; ++i)
	{
		MujocoActuator& actuator = m_Actuators[static_cast<size_t>(i)];
		actuator.ID = i;
		const char* name = mj_id2name(m_Model, mjOBJ_ACTUATOR, i);
		actuator.Name = name ? std::string(name) : fmt::format("Actuator {}", i);
		if (m_Model->actuator_ctrllimited[i])
		{
			actuator.MinValue = m_Model->actuator_ctrlrange[2 * i];
			actuator.MaxValue = m_Model->actuator_ctrlrange[2 * i + 1];
		}
	}
}

int32_t MujocoSceneAsset::GetBodyOrSiteIndex(std::string_view name) const
{
	const auto it = std::find(m_BodyAndSiteNames.begin(), m_BodyAndSiteNames.end(), name);
	return it == m_BodyAndSiteNames.end() ? -1 : static_cast<int32_t>(it - m_BodyAndSiteNames.begin());
}

MujocoActuator* MujocoSceneAsset::GetActuator(uint32_t index)
{
	return index < m_Actuators.size() ? &m_Actuators[index] : nullptr;
}

const MujocoActuator* MujocoSceneAsset::GetActuator(uint32_t index) const
{
	return index < m_Actuators.size() ? &m_Actuators[index] : nullptr;
}

MujocoActuator* MujocoSceneAsset::GetActuatorByName(std::string_view name)
{
	const auto it = std::find_if(m_Actuators.begin(), m_Actuators.end(), [name](const MujocoActuator& actuator) { return actuator.Name == name; });
	return it == m_Actuators.end() ? nullptr : &*it;
}

void MujocoSceneAsset::SetConvertZUpToYUp(bool convert)
{
	m_ConvertZUpToYUp = convert;
	const glm::quat identity(1.0f, 0.0f, 0.0f, 0.0f);
	// MuJoCo +Z becomes engine +Y: 90 degrees about -X one way, about +X the other.
	m_MujocoToEngineRotation = convert ? glm::quat(HalfSqrt2, -HalfSqrt2, 0.0f, 0.0f) : identity;
	m_EngineToMujocoRotation = convert ? glm::quat(HalfSqrt2, HalfSqrt2, 0.0f, 0.0f) : identity;
}

void MujocoSceneAsset::HashContent(uint64_t& hash) const
{
	if (m_PackedBuffer.Data && m_PackedBuffer.Size != 0 && !m_PackedFiles.empty())
		HashPackedFiles(hash);
	else
		HashDependencyFiles(hash);
}

void MujocoSceneAsset::HashPackedFiles(uint64_t& hash) const
{
	std::vector<const MujocoVFS::PackedFileEntry*> entries;
	entries.reserve(m_PackedFiles.size());
	for (const MujocoVFS::PackedFileEntry& entry : m_PackedFiles)
		entries.push_back(&entry);
	// std::string compares bytes as unsigned values, a proper prefix first.
	std::stable_sort(entries.begin(), entries.end(), [](const auto* a, const auto* b) { return a->Name < b->Name; });

	for (const MujocoVFS::PackedFileEntry* entry : entries)
	{
		FoldText(hash, entry->Name);
		const bool inside = entry->Offset <= m_PackedBuffer.Size && entry->Size <= m_PackedBuffer.Size - entry->Offset;
		if (entry->Size != 0 && inside)
			FoldBytes(hash, m_PackedBuffer.Data + entry->Offset, entry->Size);
	}
}

void MujocoSceneAsset::HashDependencyFiles(uint64_t& hash) const
{
	std::filesystem::path folder = m_FilePath.parent_path();
	if (folder.empty())
		folder = ".";

	// A root file that does not parse has no dependencies MuJoCo could name: it stands alone.
	std::vector<std::string> dependencies = MujocoXmlDependencies::Query(m_FilePath).value_or(std::vector<std::string>{ m_FilePath.string() });

	std::vector<std::pair<std::string, std::string>> keyed; // (relative key, path as MuJoCo gave it)
	keyed.reserve(dependencies.size());
	for (std::string& dependency : dependencies)
		keyed.emplace_back(RelativeKey(dependency, folder), std::move(dependency));
	std::sort(keyed.begin(), keyed.end());

	for (const auto& [key, path] : keyed)
	{
		FoldText(hash, key);
		FoldFile(hash, path);
	}
}

UUID MujocoSceneAsset::GetOrCreateMesh(const std::string& key, const std::function<UUID()>& create)
{
	std::unique_lock lock(m_MeshCacheMutex);
	for (;;)
	{
		if (auto it = m_MeshCache.find(key); it != m_MeshCache.end() && it->second != 0)
			return it->second;
		if (!m_MeshesInFlight.contains(key))
			break;
		m_MeshCacheCondition.wait(lock);
	}
	m_MeshesInFlight.insert(key);
	lock.unlock();

	// Whatever happens in `create`, the key leaves the in-flight set and the waiters wake; one of
	// them then makes the mesh itself.
	UUID handle = 0;
	struct Finish
	{
		MujocoSceneAsset& Owner;
		const std::string& Key;
		const UUID& Handle;
		~Finish()
		{
			{
				std::scoped_lock lock(Owner.m_MeshCacheMutex);
				if (Handle != 0)
					Owner.m_MeshCache[Key] = Handle;
				Owner.m_MeshesInFlight.erase(Key);
			}
			Owner.m_MeshCacheCondition.notify_all();
		}
	} finish{ *this, key, handle };
	handle = create();
	return handle;
}

} // namespace Vorna
