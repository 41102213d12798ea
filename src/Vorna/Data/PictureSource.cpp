#include "Vorna/Data/PictureSource.h"

#include <mutex>

namespace Vorna::Data {

namespace {

std::mutex s_InstalledMutex; // guards s_Installed
std::shared_ptr<PictureSource> s_Installed;

} // namespace

void PictureSource::Install(std::shared_ptr<PictureSource> source)
{
	std::scoped_lock lock(s_InstalledMutex);
	s_Installed = std::move(source);
}

std::shared_ptr<PictureSource> PictureSource::GetInstalled()
{
	std::scoped_lock lock(s_InstalledMutex);
	return s_Installed;
}

} // namespace Vorna::Data
