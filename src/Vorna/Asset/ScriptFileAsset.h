#pragma once

#include "Vorna/Asset/Asset.h"

#include <string>

namespace Vorna {

// A C# source file of the project. In memory only the names of a new class are known; the file's
// content belongs to the user and the script build. Saving a new one writes the class template.
class ScriptFileAsset : public Asset
{
public:
	ScriptFileAsset() = default;
	ScriptFileAsset(const char* classNamespace, const char* className) : ClassNamespace(classNamespace), ClassName(className) {}

	std::string ClassNamespace; // dotted C# namespace of a new class
	std::string ClassName;      // C# name of a new class

	static constexpr AssetType GetStaticType() { return AssetType::ScriptFile; }
	AssetType GetAssetType() const override { return GetStaticType(); }
};

} // namespace Vorna
