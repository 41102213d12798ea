#include "Vorna/Animation/Animation.h"

#include "Vorna/Core/Hash.h"

#include <cstring>
#include <new>
#include <utility>

namespace Vorna {

namespace {

constexpr std::align_val_t DataAlignment{ 16 };

uint32_t ReadWord(const void* data, uint32_t offset)
{
	uint32_t word = 0;
	std::memcpy(&word, static_cast<const char*>(data) + offset, sizeof(word));
	return word;
}

} // namespace

Animation::Animation(const Skeleton* skeleton, float duration, uint32_t trackCount, void* data)
	: m_Skeleton(skeleton), m_Duration(duration), m_TrackCount(trackCount), m_Data(data)
{
}

Animation::~Animation()
{
	FreeData(m_Data);
}

Animation::Animation(Animation&& other) noexcept
	: m_Skeleton(other.m_Skeleton), m_Duration(other.m_Duration), m_TrackCount(other.m_TrackCount), m_Data(std::exchange(other.m_Data, nullptr))
{
}

Animation& Animation::operator=(Animation&& other) noexcept
{
	if (this != &other)
	{
		FreeData(m_Data);
		m_Skeleton = other.m_Skeleton;
		m_Duration = other.m_Duration;
		m_TrackCount = other.m_TrackCount;
		m_Data = std::exchange(other.m_Data, nullptr);
	}
	return *this;
}

uint32_t Animation::GetDataSize() const
{
	return m_Data ? ReadWord(m_Data, 0) : 0;
}

void* Animation::AllocateData(uint64_t size)
{
	return ::operator new(size, DataAlignment);
}

void Animation::FreeData(void* data)
{
	if (data)
		::operator delete(data, DataAlignment);
}

void* Animation::MakeData(const void* payload, uint32_t payloadSize)
{
	const uint32_t size = HeaderSize + payloadSize;
	char* data = static_cast<char*>(AllocateData(size));
	const uint32_t checksum = Hash::CRC32(payload, payloadSize);
	std::memcpy(data, &size, 4);
	std::memcpy(data + 4, &Tag, 4);
	std::memcpy(data + 8, &checksum, 4);
	if (payloadSize > 0)
		std::memcpy(data + HeaderSize, payload, payloadSize);
	return data;
}

bool Animation::IsValidData(const void* data, uint64_t size, std::string& reason)
{
	if (!data || size < HeaderSize)
	{
		reason = "clip data is shorter than its header";
		return false;
	}
	if (ReadWord(data, 0) != size)
	{
		reason = "clip data size does not match its header";
		return false;
	}
	if (ReadWord(data, 4) != Tag)
	{
		reason = "clip data has no clip tag";
		return false;
	}
	if (ReadWord(data, 8) != Hash::CRC32(static_cast<const char*>(data) + HeaderSize, size - HeaderSize))
	{
		reason = "clip data checksum does not match";
		return false;
	}
	return true;
}

} // namespace Vorna
