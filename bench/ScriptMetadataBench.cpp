// Time to build the script metadata of a project assembly of 200 script classes with 20 fields
// each (fields of every value type, some with editor attributes), once per script reload as the
// editor does: every run reloads the assemblies first (untimed), then builds the metadata once.
#include "Vorna/Script/ScriptAssemblies.h"
#include "Vorna/Script/ScriptMetadata.h"

#include "Tessel/HostInstance.h"
#include "Tessel/TypeCache.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

int main()
{
	Tessel::HostInstance host;
	Tessel::HostSettings settings;
	settings.ManagedDirectory = TESSEL_MANAGED_DIR;
	if (host.Initialize(std::move(settings)) != Tessel::HostInitStatus::Success)
	{
		std::fprintf(stderr, "ScriptMetadataBench: the managed runtime did not start\n");
		return 1;
	}
	Vorna::ScriptAssemblies assemblies(host);
	double best = 1e30;
	size_t fields = 0;
	for (int run = 0; run < 5; ++run)
	{
		assemblies.Shutdown();
		if (!assemblies.Initialize(VORNA_SCRIPT_CORE_DIR "/Vorna-ScriptCore.dll", TESSEL_MANAGED_DIR)
			|| !assemblies.LoadProjectAssembly(Vorna::EntityDomain::Client, SCRIPT_METADATA_BENCH_ASSEMBLY))
		{
			std::fprintf(stderr, "ScriptMetadataBench: the assemblies did not load\n");
			return 1;
		}
		std::vector<Tessel::Type*> classes;
		for (int index = 0; index < 200; ++index)
			classes.push_back(Tessel::TypeCache::Get().GetTypeByName(fmt::format("Bench.Script{}", index)));

		const auto start = std::chrono::steady_clock::now();
		fields = 0;
		for (Tessel::Type* type : classes)
			fields += Vorna::BuildScriptMetadata(*type).Fields.size();
		best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
	}
	std::printf("ScriptMetadataBench: 200 script classes, %zu script fields, best of 5 reloads\n", fields);
	std::printf("  metadata build (fields, attributes, default values, buttons): %.2f ms\n", best * 1e3);
	std::printf("  per script class:                                             %.1f us\n", best * 1e6 / 200);
	assemblies.Shutdown();
	host.Shutdown();
	return 0;
}
