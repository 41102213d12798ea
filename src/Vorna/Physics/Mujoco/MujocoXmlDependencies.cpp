#include "Vorna/Physics/Mujoco/MujocoXmlDependencies.h"

#include "Vorna/Core/Log.h"

#include <mujoco/mujoco.h>

#include <array>
#include <cstring>
#include <memory>

namespace Vorna::MujocoXmlDependencies {

namespace {

// MuJoCo's dependency scan fills a std::vector<std::string>, but the MuJoCo library carries its
// own C++ standard library (LLVM's libc++, linked in statically), whose vector and string differ
// from ours. Handing it a vector of ours would corrupt memory. So MuJoCo makes and owns the list
// (the name list of a tuple in a scratch specification, freed with it), and we read it back
// without touching its strings: the vector is three pointers (begin, end, capacity), each string
// is LibcxxStringSize bytes, and MuJoCo's own mjs_getString gives each string's characters. That
// reading is proven once per process on a list MuJoCo filled with known names; should it ever
// fail, the scan is not used.
constexpr size_t LibcxxStringSize = 24;

struct SpecDeleter
{
	void operator()(mjSpec* spec) const { mj_deleteSpec(spec); }
};
using SpecPtr = std::unique_ptr<mjSpec, SpecDeleter>;

std::vector<std::string> ReadForeignStringList(const mjStringVec* list)
{
	std::array<const char*, 2> range{}; // begin, end
	std::memcpy(range.data(), static_cast<const void*>(list), sizeof(range));
	const size_t bytes = static_cast<size_t>(range[1] - range[0]);
	if (!range[0] || bytes % LibcxxStringSize != 0)
		return {};

	std::vector<std::string> strings;
	strings.reserve(bytes / LibcxxStringSize);
	for (const char* element = range[0]; element != range[1]; element += LibcxxStringSize)
		strings.emplace_back(mjs_getString(reinterpret_cast<const mjString*>(element)));
	return strings;
}

bool ProveListReading()
{
	SpecPtr spec(mj_makeSpec());
	mjsTuple* tuple = spec ? mjs_addTuple(spec.get()) : nullptr;
	if (!tuple)
		return false;
	mjs_appendString(tuple->objname, "first");
	mjs_appendString(tuple->objname, "a name too long for the short-string buffer");
	return ReadForeignStringList(tuple->objname) == std::vector<std::string>{ "first", "a name too long for the short-string buffer" };
}

bool CanReadLists()
{
	static const bool s_Readable = [] {
		const bool readable = ProveListReading();
		if (!readable)
			VN_CORE_ERROR_TAG("Mujoco", "Cannot read MuJoCo's file lists in this build; MJCF dependencies are not scanned");
		return readable;
	}();
	return s_Readable;
}

bool Parses(const std::string& file)
{
	std::array<char, 1024> error{};
	return SpecPtr(mj_parseXML(file.c_str(), nullptr, error.data(), static_cast<int>(error.size()))) != nullptr;
}

} // namespace

std::optional<std::vector<std::string>> Query(const std::filesystem::path& rootFile)
{
	const std::string file = rootFile.string();
	if (!CanReadLists() || !Parses(file))
		return std::nullopt;

	SpecPtr scratch(mj_makeSpec());
	mjsTuple* tuple = scratch ? mjs_addTuple(scratch.get()) : nullptr;
	if (!tuple)
		return std::nullopt;
	mju_getXMLDependencies(file.c_str(), tuple->objname);
	return ReadForeignStringList(tuple->objname);
}

} // namespace Vorna::MujocoXmlDependencies
