// Reads the same documents through our JSON layer and through simdjson directly, and prints the
// throughput of both and their ratio, for the on-demand reader and for the tree reader.
//
// Both paths start from the text in a std::string and read the same fields of every entry (the
// "notes" field is skipped by both); every figure read goes into a checksum that is compared
// between the paths and kept. On demand, our Parser copies the text into its own padded buffer (a
// caller may free its text once Parse returns), so the reference copies it into a reused padded
// buffer too, as simdjson needs for a string without 64 spare bytes behind it; the same reference
// over text padded once beforehand, which copies nothing, is printed beside it. The tree readers
// both hand the string to simdjson's tree parser, which copies it only when it lacks the spare bytes.
// Our walks take the callbacks as written; the same reads with every callback wrapped in a
// std::function, as the walks' type-erased overloads take them, are printed beside them too.

#include "Vorna/SimdjsonBridge/DomParser.h"
#include "Vorna/SimdjsonBridge/Parser.h"

#include "BenchTiming.h"

#include <simdjson.h>

#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace od = simdjson::ondemand;

// A content index: entries with an id, a name with escapes, a position, tags and a flag.
std::string MakeDocument(int entries)
{
	std::string json = R"({"version": 3, "entries": [)";
	for (int i = 0; i < entries; ++i)
	{
		json += fmt::format(R"({}{{"id": {}, "name": "robot \"{}\" arm", "position": [{}.25, -{}.5, 1e-3], "tags": ["arm", "gripper", "t{}"], "enabled": {}, "notes": "unused text that is skipped"}})",
			i ? ", " : "", i, i, i, i, i, i % 2 ? "true" : "false");
	}
	json += "]}";
	return json;
}

struct Checksum
{
	int64_t Integers = 0;
	double Numbers = 0.0;
	size_t Characters = 0;

	bool operator==(const Checksum&) const = default;
};

// A walk's callback as written (taken inline by the walk) or wrapped in a std::function.
template<bool TypeErased, typename Fn>
auto Callback(Fn fn)
{
	if constexpr (TypeErased)
		return std::function(fn);
	else
		return fn;
}

template<bool TypeErased>
Checksum ReadWithLayer(SimdjsonBridge::Parser& parser, const std::string& json)
{
	using namespace SimdjsonBridge;
	Checksum sum;
	Document document = parser.Parse(json);
	Object root = document.AsObject();
	sum.Integers += root["version"].GetInt64();
	root["entries"].GetArray().ForEach(Callback<TypeErased>([&](Value entryValue) {
		Object entry = entryValue.AsObject();
		sum.Integers += entry["id"].GetInt64();
		sum.Characters += entry["name"].GetString().size();
		entry["position"].GetArray().ForEach(Callback<TypeErased>([&](Value number) {
			sum.Numbers += number.GetDouble();
			return true;
		}));
		entry["tags"].GetArray().ForEach(Callback<TypeErased>([&](Value tag) {
			sum.Characters += tag.GetString().size();
			return true;
		}));
		sum.Integers += entry["enabled"].GetBool() ? 1 : 0;
		return true;
	}));
	return sum;
}

// One entry read straight through simdjson: `entry` is an on-demand object or a tree element.
template<typename Entry>
void AddEntry(Entry& entry, Checksum& sum)
{
	sum.Integers += int64_t(entry["id"]);
	sum.Characters += std::string_view(entry["name"]).size();
	for (double number : entry["position"].get_array())
		sum.Numbers += number;
	for (std::string_view tag : entry["tags"].get_array())
		sum.Characters += tag.size();
	sum.Integers += bool(entry["enabled"]) ? 1 : 0;
}

Checksum ReadWithSimdjson(od::parser& parser, simdjson::padded_string_view json)
{
	Checksum sum;
	od::document document = parser.iterate(json);
	od::object root = document.get_object();
	sum.Integers += int64_t(root["version"]);
	for (od::value entryValue : root["entries"].get_array())
	{
		od::object entry = entryValue.get_object();
		AddEntry(entry, sum);
	}
	return sum;
}

template<bool TypeErased>
Checksum ReadDomWithLayer(SimdjsonBridge::DomParser& parser, const std::string& json)
{
	using namespace SimdjsonBridge;
	Checksum sum;
	const DomElement root = parser.Parse(json);
	sum.Integers += DomGetInt(root, "version", 0);
	root["entries"].GetArray().ForEach(Callback<TypeErased>([&](const DomElement& entry) {
		sum.Integers += entry["id"].GetInt64();
		sum.Characters += entry["name"].GetString().size();
		entry["position"].GetArray().ForEach(Callback<TypeErased>([&](const DomElement& number) {
			sum.Numbers += number.GetDouble();
			return true;
		}));
		entry["tags"].GetArray().ForEach(Callback<TypeErased>([&](const DomElement& tag) {
			sum.Characters += tag.GetString().size();
			return true;
		}));
		sum.Integers += entry["enabled"].GetBool() ? 1 : 0;
		return true;
	}));
	return sum;
}

Checksum ReadDomWithSimdjson(simdjson::dom::parser& parser, const std::string& json)
{
	Checksum sum;
	const simdjson::dom::element root = parser.parse(json);
	sum.Integers += int64_t(root["version"]);
	for (simdjson::dom::element entry : root["entries"].get_array())
		AddEntry(entry, sum);
	return sum;
}

// A reused buffer holding a copy of the text with simdjson's padding behind it.
class PaddedCopy
{
public:
	simdjson::padded_string_view Copy(const std::string& text)
	{
		if (m_Buffer.size() < text.size() + simdjson::SIMDJSON_PADDING)
			m_Buffer.assign(text.size() + simdjson::SIMDJSON_PADDING, '\0');
		std::memcpy(m_Buffer.data(), text.data(), text.size());
		std::memset(m_Buffer.data() + text.size(), 0, simdjson::SIMDJSON_PADDING);
		return simdjson::padded_string_view(m_Buffer.data(), text.size(), m_Buffer.size());
	}

private:
	std::vector<char> m_Buffer;
};

// Keeps every figure of every checksum, so that no read can be left out as unused.
struct Sink
{
	void Add(const Checksum& sum) { Value += double(sum.Integers) + sum.Numbers + double(sum.Characters); }
	double Value = 0.0;
};

// Seconds per call of each path, timed in alternating rounds and the best kept, so that a change in
// the machine's load while one path runs does not tilt the ratios.
std::vector<double> SecondsPerCallEach(const std::vector<std::function<void()>>& paths)
{
	constexpr int rounds = 3;
	std::vector<double> best(paths.size(), 1e30);
	for (int round = 0; round < rounds; ++round)
	{
		for (size_t path = 0; path < paths.size(); ++path)
			best[path] = std::min(best[path], Vorna::Bench::SecondsPerCall(paths[path]));
	}
	return best;
}

void Report(const std::string& name, size_t bytes, double oursSeconds, double referenceSeconds)
{
	const double megabytes = double(bytes) / 1e6;
	fmt::print("{:<32} ours {:7.1f} MB/s   simdjson {:7.1f} MB/s   ratio (ours/simdjson throughput) {:.2f}",
		name, megabytes / oursSeconds, megabytes / referenceSeconds, referenceSeconds / oursSeconds);
}

} // namespace

int main()
{
	fmt::print("simdjson implementation: {}\n", simdjson::get_active_implementation()->name());
	Sink sink;
	for (const int entries : { 10, 1000, 20000 })
	{
		const std::string json = MakeDocument(entries);
		const simdjson::padded_string prePadded(json);
		const std::string label = fmt::format("{} entries, {} KB", entries, json.size() / 1024);

		SimdjsonBridge::Parser layer;
		od::parser raw;
		PaddedCopy copy;
		const Checksum expected = ReadWithSimdjson(raw, copy.Copy(json));
		if (!(ReadWithLayer<false>(layer, json) == expected) || !(ReadWithLayer<true>(layer, json) == expected)
			|| !(ReadWithSimdjson(raw, prePadded) == expected))
		{
			fmt::print("on-demand results differ for {}\n", label);
			return 1;
		}
		const std::vector<double> seconds = SecondsPerCallEach({
			[&] { sink.Add(ReadWithLayer<false>(layer, json)); },
			[&] { sink.Add(ReadWithSimdjson(raw, copy.Copy(json))); },
			[&] { sink.Add(ReadWithSimdjson(raw, prePadded)); },
			[&] { sink.Add(ReadWithLayer<true>(layer, json)); },
		});
		const double ours = seconds[0], reference = seconds[1], referenceUncopied = seconds[2], oursErased = seconds[3];
		Report("on-demand " + label, json.size(), ours, reference);
		fmt::print("\n    simdjson on text padded beforehand {:7.1f} MB/s (ratio {:.2f}); ours through std::function callbacks {:7.1f} MB/s (ratio {:.2f})\n",
			double(json.size()) / 1e6 / referenceUncopied, referenceUncopied / ours, double(json.size()) / 1e6 / oursErased, reference / oursErased);

		SimdjsonBridge::DomParser layerDom;
		simdjson::dom::parser rawDom;
		if (!(ReadDomWithLayer<false>(layerDom, json) == expected) || !(ReadDomWithLayer<true>(layerDom, json) == expected)
			|| !(ReadDomWithSimdjson(rawDom, json) == expected))
		{
			fmt::print("tree results differ for {}\n", label);
			return 1;
		}
		const std::vector<double> secondsDom = SecondsPerCallEach({
			[&] { sink.Add(ReadDomWithLayer<false>(layerDom, json)); },
			[&] { sink.Add(ReadDomWithSimdjson(rawDom, json)); },
			[&] { sink.Add(ReadDomWithLayer<true>(layerDom, json)); },
		});
		const double oursDom = secondsDom[0], referenceDom = secondsDom[1], oursDomErased = secondsDom[2];
		Report("tree " + label, json.size(), oursDom, referenceDom);
		fmt::print("\n    ours through std::function callbacks {:7.1f} MB/s (ratio {:.2f})\n", double(json.size()) / 1e6 / oursDomErased,
			referenceDom / oursDomErased);
	}
	// Printed so that the sums are used.
	fmt::print("checksum {:.0f}\n", sink.Value);
	return 0;
}
