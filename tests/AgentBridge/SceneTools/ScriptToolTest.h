#pragma once

// A scene and script classes written by the test, for the agent tools that work on script
// components and their fields. The classes live in a metadata-only host: no script objects.

#include "Vorna/Editor/EditorStack.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Scene/ScriptComponent.h"
#include "Vorna/Script/ScriptEngine.h"
#include "Vorna/Script/ScriptMetadata.h"

#include "Support/MetadataScriptHost.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace Vorna::TestSupport {

// The bytes of a value as a field buffer holds it.
template<typename T>
std::vector<std::byte> BytesOf(const T& value)
{
	std::vector<std::byte> bytes(sizeof(T));
	std::memcpy(bytes.data(), &value, sizeof(T));
	return bytes;
}

class ScriptToolTest : public testing::Test
{
protected:
	void SetUp() override
	{
		auto host = std::make_unique<MetadataScriptHost>();
		m_Host = host.get();
		ScriptEngine::GetMutable().SetHost(std::move(host));
		m_Scene = Ref<Scene>::Create("Test");
	}

	void TearDown() override
	{
		m_Scene = nullptr;
		ScriptEngine::GetMutable().SetHost(nullptr);
	}

	// A client class after the ones added before it, its fields declared in the given order.
	UUID AddClass(const std::string& fullName, std::vector<FieldMetadata> fields = {})
	{
		const UUID id = ScriptNameHash(fullName);
		ScriptMetadata& metadata = m_Host->Client[id];
		metadata.FullName = fullName;
		for (size_t i = 0; i < fields.size(); ++i)
		{
			fields[i].Order = int32_t(i);
			metadata.Fields[ScriptFieldID(fullName, fields[i].Name)] = fields[i];
		}
		m_Host->ClientOrder.push_back(id);
		return id;
	}

	// An entity with the class's script and its fields at their defaults.
	Entity Scripted(const std::string& tag, UUID scriptClass)
	{
		Entity entity = m_Scene->CreateEntity(tag);
		entity.AddComponent<ScriptComponent>().ScriptID = scriptClass;
		m_Scene->GetScriptStorage().InitializeEntityStorage(scriptClass, entity.GetUUID());
		return entity;
	}

	// The entity's stored field of that name; fails the test when there is none.
	FieldStorage& Field(const Entity& entity, const std::string& name)
	{
		EntityScriptStorage* storage = m_Scene->GetScriptStorage().TryGetEntityStorage(entity.GetUUID());
		if (storage)
		{
			for (auto& [id, field] : storage->Fields)
				if (field.Name == name)
					return field;
		}
		ADD_FAILURE() << "no stored field " << name;
		static FieldStorage s_None;
		return s_None;
	}

	static uint64_t Records() { return EditorStack::Get().GetCursor(); }

	MetadataScriptHost* m_Host = nullptr;
	Ref<Scene> m_Scene;
};

// A field as a class declares it; `defaultValue` as its buffer holds it.
inline FieldMetadata Declared(const char* name, DataType type, std::vector<std::byte> defaultValue = {}, bool isArray = false)
{
	return MakeFieldMetadata(name, type, 0, isArray, std::move(defaultValue));
}

} // namespace Vorna::TestSupport
