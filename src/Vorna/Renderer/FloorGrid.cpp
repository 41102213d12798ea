#include "Vorna/Renderer/FloorGrid.h"

#include "Vorna/Core/Assert.h"

namespace Vorna {

void FloorGrid::Init(const Ref<FloorGridBackend>& backend)
{
	VN_CORE_VERIFY(backend, "The floor grid needs a renderer backend");
	m_Backend = backend;
	m_Backend->Create(FloorGridPipelineDescription());
	UploadSettings();
}

void FloorGrid::UploadSettings()
{
	m_Backend->SetUniform("u_Settings.XAxisColor", XAxisColor);
	m_Backend->SetUniform("u_Settings.ZAxisColor", ZAxisColor);
	m_Backend->SetUniform("u_Settings.MinorColor", MinorColor);
	m_Backend->SetUniform("u_Settings.MajorColor", MajorColor);
	m_Backend->SetUniform("u_Settings.MeterColor", MeterColor);
	m_Backend->SetUniform("u_Settings.BaseCellSize", BaseCellSize);
	m_Backend->SetUniform("u_Settings.FadeDistance", FadeDistance);
	m_Backend->SetUniform("u_Settings.AxisLineWidthPx", AxisLineWidthPx);
	m_Backend->SetUniform("u_Settings.MinorLineWidthPx", MinorLineWidthPx);
	m_Backend->SetUniform("u_Settings.MajorLineWidthPx", MajorLineWidthPx);
	m_Backend->SetUniform("u_Settings.MeterLineWidthPx", MeterLineWidthPx);
	m_Backend->SetUniform("u_Settings.DepthFadeRange", DepthFadeRange);
}

void FloorGrid::Render()
{
	VN_CORE_VERIFY(m_Backend, "FloorGrid::Render before Init");
	UploadSettings();
	m_Backend->DrawFullscreenQuad();
}

} // namespace Vorna
