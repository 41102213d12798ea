// Reads the same documents through our JSON layer and through simdjson directly, and prints the
// throughput of both and their ratio, for the on-demand reader and for the tree reader.

#include "Vorna/SimdjsonBridge/DomParser.h"
#include "Vorna/SimdjsonBridge/Parser.h"

#include "BenchTiming.h"

#include <simdjson.h>

#include <fmt/format.h>

#include <algorithm>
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

Checksum ReadWithLayer(SimdjsonBridge::Parser& parser, const std::string& json)
{
	using namespace SimdjsonBridge;
	Checksum sum;
	Document document = parser.Parse(json);
	Object root = document.AsObject();
	sum.Integers += root["version"].GetInt64();
	root["entries"].GetArray().ForEach([&](Value entryValue) {
		Object entry = entryValue.AsObject();
		sum.Integers += entry["id"].GetInt64();
		sum.Characters += entry["name"].GetString().size();
		entry["position"].GetArray().ForEach([&](Value number) {
			sum.Numbers += number.GetDouble();
			return true;
		});
		entry["tags"].GetArray().ForEach([&](Value tag) {
			sum.Characters += tag.GetString().size();
			return true;
		});
		sum.Integers += entry["enabled"].GetBool() ? 1 : 0;
		return true;
	});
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

Checksum ReadWithSimdjson(od::parser& parser, const simdjson::padded_string& json)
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

Checksum ReadDomWithLayer(SimdjsonBridge::DomParser& parser, const std::string& json)
{
	using namespace SimdjsonBridge;
	Checksum sum;
	const DomElement root = parser.Parse(json);
	sum.Integers += DomGetInt(root, "version", 0);
	root["entries"].GetArray().ForEach([&](const DomElement& entry) {
		sum.Integers += entry["id"].GetInt64();
		sum.Characters += entry["name"].GetString().size();
		entry["position"].GetArray().ForEach([&](const DomElement& number) {
			sum.Numbers += number.GetDouble();
			return true;
		});
		entry["tags"].GetArray().ForEach([&](const DomElement& tag) {
			sum.Characters += tag.GetString().size();
			return true;
		});
		sum.Integers += entry["enabled"].GetBool() ? 1 : 0;
		return true;
	});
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

void Report(const char* name, size_t bytes, double oursSeconds, double referenceSeconds)
{
	const double megabytes = double(bytes) / 1e6;
	fmt::print("{:<28} ours {:8.1f} MB/s   simdjson {:8.1f} MB/s   ratio (ours/simdjson throughput) {:.2f}\n",
		name, megabytes / oursSeconds, megabytes / referenceSeconds, referenceSeconds / oursSeconds);
}

} // namespace

int main()
{
	fmt::print("simdjson implementation: {}\n", simdjson::get_active_implementation()->name());
	for (const int entries : { 10, 1000, 20000 })
	{
		const std::string json = MakeDocument(entries);
		const simdjson::padded_string padded(json);
		const std::string label = fmt::format("{} entries, {} KB", entries, json.size() / 1024);

		SimdjsonBridge::Parser layer;
		od::parser raw;
		if (!(ReadWithLayer(layer, json) == ReadWithSimdjson(raw, padded)))
		{
			fmt::print("on-demand results differ for {}\n", label);
			return 1;
		}
		Checksum sink;
		const double ours = Vorna::Bench::SecondsPerCall([&] { sink.Integers += ReadWithLayer(layer, json).Integers; });
		const double reference = Vorna::Bench::SecondsPerCall([&] { sink.Integers += ReadWithSimdjson(raw, padded).Integers; });
		Report(("on-demand " + label).c_str(), json.size(), ours, reference);

		SimdjsonBridge::DomParser layerDom;
		simdjson::dom::parser rawDom;
		if (!(ReadDomWithLayer(layerDom, json) == ReadDomWithSimdjson(rawDom, json)))
		{
			fmt::print("tree results differ for {}\n", label);
			return 1;
		}
		const double oursDom = Vorna::Bench::SecondsPerCall([&] { sink.Integers += ReadDomWithLayer(layerDom, json).Integers; });
		const double referenceDom = Vorna::Bench::SecondsPerCall([&] { sink.Integers += ReadDomWithSimdjson(rawDom, json).Integers; });
		Report(("tree " + label).c_str(), json.size(), oursDom, referenceDom);
		if (sink.Integers == 42)
			fmt::print("\n");
	}
	return 0;
}
