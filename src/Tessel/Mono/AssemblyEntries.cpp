#include "Tessel/Assembly.h"
#include "Tessel/Memory.h"
#include "Tessel/Mono/MonoRuntime.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/assembly.h>
#include <mono/metadata/class.h>
#include <mono/metadata/image.h>
#include <mono/metadata/loader.h>
#include <mono/metadata/metadata.h>
#include <mono/metadata/tokentype.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

namespace Tessel::MonoRuntime {

namespace {

// Load statuses the native side reads after each load.
enum LoadStatus : int32_t
{
	Loaded = 0,
	FileNotFound = 1,
	InvalidFilePath = 3,
	InvalidAssemblyData = 4,
};

struct AssemblyRecord
{
	MonoAssembly* Assembly = nullptr;
	MonoImage* Image = nullptr;
	int32_t ContextId = 0;
};

std::mutex s_AssemblyMutex;
std::vector<AssemblyRecord> s_Assemblies(1);
std::atomic<int32_t> s_LastLoadStatus = Loaded;
// Mono keeps the names of internal calls it is given; they live as long as the process.
std::deque<std::string> s_InternalCallNames;

int32_t AddAssembly(MonoAssembly* assembly, int32_t contextId)
{
	std::lock_guard lock(s_AssemblyMutex);
	s_Assemblies.push_back({ assembly, mono_assembly_get_image(assembly), contextId });
	NoteImageContext(s_Assemblies.back().Image, contextId);
	return static_cast<int32_t>(s_Assemblies.size() - 1);
}

MonoImage* LookupImage(int32_t assemblyId)
{
	std::lock_guard lock(s_AssemblyMutex);
	if (assemblyId <= 0 || static_cast<size_t>(assemblyId) >= s_Assemblies.size())
		return nullptr;
	return s_Assemblies[assemblyId].Image;
}

void ForgetAssemblies(int32_t contextId)
{
	std::lock_guard lock(s_AssemblyMutex);
	for (AssemblyRecord& record : s_Assemblies)
		if (record.ContextId == contextId)
			record = {};
}

// Turns an opened image into an assembly of the context. The assembly holds its own reference to
// the image; the opener's is dropped here, else the image outlives its domain and a later load under
// the same name gets the old image (and its old classes) back.
int32_t FinishLoad(MonoImage* image, const char* fileName, int32_t contextId)
{
	if (!image)
	{
		s_LastLoadStatus = InvalidAssemblyData;
		return -1;
	}
	MonoImageOpenStatus status = MONO_IMAGE_OK;
	MonoAssembly* assembly = mono_assembly_load_from_full(image, fileName, &status, false);
	mono_image_close(image);
	if (!assembly)
	{
		s_LastLoadStatus = InvalidAssemblyData;
		return -1;
	}
	s_LastLoadStatus = Loaded;
	return AddAssembly(assembly, contextId);
}

int32_t LoadFile(int32_t contextId, String path)
{
	EnterRuntime();
	MonoDomain* domain = ContextDomain(contextId);
	if (!path.m_Text || !*path.m_Text || !domain)
	{
		s_LastLoadStatus = InvalidFilePath;
		return -1;
	}
	std::error_code error;
	if (!std::filesystem::is_regular_file(path.m_Text, error))
	{
		s_LastLoadStatus = FileNotFound;
		return -1;
	}
	// Read from bytes, not opened by path: Mono's image cache is keyed by path and would hand a
	// rebuilt assembly's old image back, and a mapped file would pin the old contents while the
	// script builder overwrites it.
	std::vector<char> bytes;
	{
		std::ifstream file(path.m_Text, std::ios::binary);
		bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
		if (!file.good() && !file.eof())
			bytes.clear();
	}
	if (bytes.empty() || bytes.size() > INT32_MAX)
	{
		s_LastLoadStatus = InvalidAssemblyData;
		return -1;
	}
	SetThreadDomain(domain);
	MonoImageOpenStatus status = MONO_IMAGE_OK;
	MonoImage* image = mono_image_open_from_data_with_name(bytes.data(), static_cast<uint32_t>(bytes.size()), true, &status, false, path.m_Text);
	return FinishLoad(image, path.m_Text, contextId);
}

int32_t LoadMemory(int32_t contextId, const std::byte* data, int64_t length)
{
	EnterRuntime();
	MonoDomain* domain = ContextDomain(contextId);
	if (!data || length <= 0 || length > INT32_MAX || !domain)
	{
		s_LastLoadStatus = InvalidAssemblyData;
		return -1;
	}
	SetThreadDomain(domain);
	MonoImageOpenStatus status = MONO_IMAGE_OK;
	// need_copy: the caller's buffer may go once the load returns.
	MonoImage* image = mono_image_open_from_data_full(reinterpret_cast<char*>(const_cast<std::byte*>(data)), static_cast<uint32_t>(length), true, &status, false);
	return FinishLoad(image, "", contextId);
}

void GetAssemblyTypes(int32_t, int32_t assemblyId, TypeId* types, int32_t* count)
{
	EnterRuntime();
	MonoImage* image = LookupImage(assemblyId);
	if (!image)
	{
		*count = 0;
		return;
	}
	const int rows = mono_image_get_table_rows(image, MONO_TABLE_TYPEDEF);
	std::vector<TypeId> ids;
	// Row 1 is the module's own "<Module>" pseudo-type.
	for (int row = 2; row <= rows; ++row)
		if (MonoClass* klass = mono_class_get(image, MONO_TOKEN_TYPE_DEF | row))
			ids.push_back(RegisterClass(klass));
	if (types)
		std::copy_n(ids.begin(), std::min<size_t>(ids.size(), static_cast<size_t>(*count)), types);
	else
		*count = static_cast<int32_t>(ids.size());
}

// "Ns.Class+Method, Assembly" becomes Mono's "Ns.Class::Method".
std::string MonoCallName(std::string_view key)
{
	std::string_view name = key.substr(0, key.find(", "));
	const size_t plus = name.rfind('+');
	if (plus == std::string_view::npos)
		return std::string(name);
	return std::string(name.substr(0, plus)) + "::" + std::string(name.substr(plus + 1));
}

} // namespace

void BindAssemblyFunctions(ManagedFunctions& functions)
{
	functions.CreateAssemblyLoadContextFptr = [](String name, String baseDirectory) {
		return CreateContext(name.m_Text ? name.m_Text : "", baseDirectory.m_Text ? baseDirectory.m_Text : "");
	};
	functions.UnloadAssemblyLoadContextFptr = [](int32_t contextId) {
		ForgetAssemblies(contextId);
		UnloadContext(contextId);
	};
	functions.LoadAssemblyFptr = &LoadFile;
	functions.LoadAssemblyFromMemoryFptr = &LoadMemory;
	functions.GetLastLoadStatusFptr = [] { return s_LastLoadStatus.load(); };
	functions.GetAssemblyNameFptr = [](int32_t, int32_t assemblyId) {
		MonoImage* image = LookupImage(assemblyId);
		return String::New(image ? mono_image_get_name(image) : "");
	};
	functions.GetAssemblyTypesFptr = &GetAssemblyTypes;
	functions.SetInternalCallsFptr = [](int32_t, const InternalCall* calls, int32_t count) {
		for (int32_t index = 0; index < count; ++index)
		{
			std::lock_guard lock(s_AssemblyMutex);
			s_InternalCallNames.push_back(MonoCallName(calls[index].Name));
			mono_add_internal_call(s_InternalCallNames.back().c_str(), calls[index].NativeFunctionPtr);
		}
	};
}

} // namespace Tessel::MonoRuntime

namespace Tessel {

void AddRawInternalCall(std::string_view className, std::string_view methodName, void* function)
{
	static std::deque<std::string> s_RawNames;
	s_RawNames.push_back(std::string(className) + "::" + std::string(methodName));
	mono_dangerous_add_raw_internal_call(s_RawNames.back().c_str(), function);
}

} // namespace Tessel
