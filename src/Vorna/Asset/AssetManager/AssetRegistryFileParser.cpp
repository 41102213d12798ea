#include "Vorna/Asset/AssetManager/AssetRegistryFileParser.h"

#include <yaml-cpp/eventhandler.h>
#include <yaml-cpp/exceptions.h>
#include <yaml-cpp/mark.h>
#include <yaml-cpp/parser.h>

#include <algorithm>
#include <sstream>
#include <string_view>
#include <unordered_map>

namespace Vorna {

namespace {

// Turns the parser's events into AssetRegistryFileContents. Every collection opened pushes a
// frame saying what it is; a map frame alternates between expecting a key and a value.
class RegistryEventHandler final : public YAML::EventHandler
{
public:
	explicit RegistryEventHandler(AssetRegistryFileContents& contents) : m_Contents(contents) {}

	void OnDocumentStart(const YAML::Mark&) override {}
	void OnDocumentEnd() override {}

	void OnNull(const YAML::Mark& mark, YAML::anchor_t) override { TakeValue(mark, nullptr); }

	void OnAlias(const YAML::Mark& mark, YAML::anchor_t anchor) override
	{
		// Only scalars are resolved: a registry has no use for shared collections.
		const auto it = m_ScalarAnchors.find(anchor);
		TakeValue(mark, it == m_ScalarAnchors.end() ? nullptr : &it->second);
	}

	void OnScalar(const YAML::Mark& mark, const std::string&, YAML::anchor_t anchor, const std::string& value) override
	{
		if (anchor != YAML::NullAnchor)
			m_ScalarAnchors[anchor] = value;
		TakeValue(mark, &value);
	}

	void OnSequenceStart(const YAML::Mark& mark, const std::string&, YAML::anchor_t, YAML::EmitterStyle::value) override
	{
		const Slot slot = NextSlot();
		Role role = Role::Ignored;
		if (slot.Parent == Role::RootMap && slot.Key == "Assets" && FirstAssetsKey())
		{
			m_Contents.HasAssetList = true;
			role = Role::AssetList;
		}
		else
			TakeCollectionAsValue(slot, mark);
		m_Frames.push_back({ role, false });
	}

	void OnMapStart(const YAML::Mark& mark, const std::string&, YAML::anchor_t, YAML::EmitterStyle::value) override
	{
		const Slot slot = NextSlot();
		Role role = Role::Ignored;
		if (slot.Parent == Role::Document)
			role = Role::RootMap;
		else if (slot.Parent == Role::AssetList)
		{
			m_Contents.Items.push_back({ .IsMap = true, .Line = uint32_t(mark.line + 1) });
			role = Role::Item;
		}
		else
			TakeCollectionAsValue(slot, mark);
		m_Frames.push_back({ role, true });
	}

	void OnSequenceEnd() override { m_Frames.pop_back(); }
	void OnMapEnd() override { m_Frames.pop_back(); }

private:
	enum class Role
	{
		Document, // no frame: the document's root node
		RootMap,
		AssetList,
		Item,
		Ignored,
	};

	struct Frame
	{
		Role FrameRole;
		bool IsMap;
		bool ExpectsKey = true;
		std::optional<std::string> Key; // the key whose value comes next; empty for a key that is not text
		uint8_t SeenItemKeys = 0;      // for an item: Handle, FilePath, Type met so far (bits)
	};

	// Where the next node goes: its parent's role and, for a map value, its key.
	struct Slot
	{
		Role Parent = Role::Document;
		bool IsKey = false;
		std::optional<std::string> Key;
	};

	Slot NextSlot()
	{
		if (m_Frames.empty())
			return {};
		Frame& frame = m_Frames.back();
		if (!frame.IsMap)
			return { frame.FrameRole, false, std::nullopt };
		if (frame.ExpectsKey)
		{
			frame.ExpectsKey = false;
			frame.Key.reset();
			return { frame.FrameRole, true, std::nullopt };
		}
		frame.ExpectsKey = true;
		return { frame.FrameRole, false, std::move(frame.Key) };
	}

	bool FirstAssetsKey()
	{
		const bool first = !m_SeenAssets;
		m_SeenAssets = true;
		return first;
	}

	// A scalar (`value`) or an empty node (null) at the next place.
	void TakeValue(const YAML::Mark& mark, const std::string* value)
	{
		Slot slot = NextSlot();
		if (slot.IsKey)
		{
			if (value)
				m_Frames.back().Key = *value;
			return;
		}
		switch (slot.Parent)
		{
		case Role::RootMap:
			if (slot.Key == "Assets" && FirstAssetsKey())
				m_Contents.HasAssetList = value == nullptr; // an empty list
			else if (slot.Key == "Handle" && !m_SeenHandle)
			{
				m_SeenHandle = true;
				if (value)
					m_Contents.Handle = *value;
			}
			break;
		case Role::AssetList:
			m_Contents.Items.push_back({ .IsMap = false, .Line = uint32_t(mark.line + 1) });
			break;
		case Role::Item:
			if (std::optional<std::string>* field = ItemField(slot.Key))
			{
				if (value)
					*field = *value;
			}
			break;
		case Role::Document:
		case Role::Ignored:
			break;
		}
	}

	// A collection met where a key, a scalar or nothing was expected: a key's own value is then
	// ignored, an item's key holds no plain value.
	void TakeCollectionAsValue(const Slot& slot, const YAML::Mark& mark)
	{
		if (slot.IsKey)
			return;
		if (slot.Parent == Role::RootMap && slot.Key == "Assets")
			FirstAssetsKey();
		else if (slot.Parent == Role::RootMap && slot.Key == "Handle")
			m_SeenHandle = true;
		else if (slot.Parent == Role::AssetList)
			m_Contents.Items.push_back({ .IsMap = false, .Line = uint32_t(mark.line + 1) });
		else if (slot.Parent == Role::Item)
			ItemField(slot.Key);
	}

	// The item field a key names when the item has not had that key yet; null otherwise.
	std::optional<std::string>* ItemField(const std::optional<std::string>& key)
	{
		if (!key)
			return nullptr;
		AssetRegistryFileItem& item = m_Contents.Items.back();
		Frame& frame = m_Frames.back();
		std::optional<std::string>* field = nullptr;
		uint8_t bit = 0;
		if (*key == "Handle")
			field = &item.Handle, bit = 1;
		else if (*key == "FilePath")
			field = &item.FilePath, bit = 2;
		else if (*key == "Type")
			field = &item.Type, bit = 4;
		if (!field || (frame.SeenItemKeys & bit))
			return nullptr;
		frame.SeenItemKeys |= bit;
		return field;
	}

	AssetRegistryFileContents& m_Contents;
	std::vector<Frame> m_Frames;
	std::unordered_map<YAML::anchor_t, std::string> m_ScalarAnchors;
	bool m_SeenAssets = false;
	bool m_SeenHandle = false;
};

bool IsDigit(char c)
{
	return c >= '0' && c <= '9';
}

bool IsLetterOrDigit(char c)
{
	return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || IsDigit(c) || c == '_';
}

bool IsNullWord(std::string_view value)
{
	return value == "null" || value == "Null" || value == "NULL";
}

bool IsDecimal(std::string_view value)
{
	return !value.empty() && std::all_of(value.begin(), value.end(), IsDigit);
}

bool IsTypeName(std::string_view value)
{
	return !value.empty() && !IsNullWord(value) && std::all_of(value.begin(), value.end(), IsLetterOrDigit);
}

// Text that YAML reads as exactly itself after "key: ": letters, digits, "_", ".", "/", "-" and
// single spaces between them, not starting with "-" (a list item) and not a word YAML reads as
// null. This is what the writer leaves unquoted for ordinary file paths; it quotes anything that
// needs it, and quoted text goes to the YAML parser.
bool IsLiteralPlainText(std::string_view value)
{
	if (value.empty() || value.front() == '-' || value.front() == ' ' || value.back() == ' ' || IsNullWord(value))
		return false;
	char previous = 0;
	for (const char c : value)
	{
		if (!IsLetterOrDigit(c) && c != '.' && c != '/' && c != '-' && (c != ' ' || previous == ' '))
			return false;
		previous = c;
	}
	return true;
}

// Takes the next line when it begins with `prefix`, giving the rest of it in `value`.
bool TakeLine(std::string_view& text, std::string_view prefix, std::string_view& value)
{
	const size_t end = text.find('\n');
	const std::string_view line = text.substr(0, end);
	if (!line.starts_with(prefix))
		return false;
	value = line.substr(prefix.size());
	text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
	return true;
}

// The writer's layout: "Assets:", then three lines per entry,
//   "  - Handle: <decimal digits>", "    FilePath: <literal plain text>", "    Type: <name>",
// with a newline after every line but the last and nothing else. False for anything else.
bool TryReadWriterLayout(std::string_view text, AssetRegistryFileContents& contents)
{
	std::string_view value;
	if (!TakeLine(text, "Assets:", value) || !value.empty())
		return false;
	AssetRegistryFileContents read;
	read.HasAssetList = true;
	for (uint32_t line = 2; !text.empty(); line += 3)
	{
		std::string_view handle, filePath, type;
		if (!TakeLine(text, "  - Handle: ", handle) || !IsDecimal(handle) || !TakeLine(text, "    FilePath: ", filePath) || !IsLiteralPlainText(filePath) ||
			!TakeLine(text, "    Type: ", type) || !IsTypeName(type))
			return false;
		read.Items.push_back({ .IsMap = true, .Handle = std::string(handle), .FilePath = std::string(filePath), .Type = std::string(type), .Line = line });
	}
	if (read.Items.empty())
		return false;
	contents = std::move(read);
	return true;
}

} // namespace

bool ParseAssetRegistryFile(std::string text, AssetRegistryFileContents& contents, std::string& error)
{
	if (TryReadWriterLayout(text, contents))
		return true;
	return ParseAssetRegistryFileAsYaml(std::move(text), contents, error);
}

bool ParseAssetRegistryFileAsYaml(std::string text, AssetRegistryFileContents& contents, std::string& error)
{
	contents = {};
	std::istringstream stream(std::move(text));
	try
	{
		YAML::Parser parser(stream);
		RegistryEventHandler handler(contents);
		parser.HandleNextDocument(handler);
	}
	catch (const YAML::Exception& exception)
	{
		error = exception.what();
		contents = {};
		return false;
	}
	return true;
}

} // namespace Vorna
