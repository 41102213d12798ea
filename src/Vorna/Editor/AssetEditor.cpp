#include "Vorna/Editor/AssetEditor.h"

#include <fmt/format.h>

namespace Vorna {

AssetEditor::AssetEditor(const char* name, UUID assetHandle)
	: m_AssetHandle(assetHandle), m_Id(fmt::format("{}_{}", name, uint64_t(assetHandle)))
{
	SetTitle(name);
}

void AssetEditor::SetTitle(const std::string& title)
{
	m_Title = title;
	m_WindowName = m_Title + "###" + m_Id;
}

void AssetEditor::SetOpen(bool open)
{
	if (m_IsOpen == open)
		return;
	m_IsOpen = open;
	if (open)
	{
		OnOpen();
		m_FocusRequested = true;
	}
	else
	{
		OnClose();
	}
}

void AssetEditor::SetMinSize(uint32_t width, uint32_t height)
{
	m_MinSize = { float(width != 0 ? width : uint32_t(DefaultMinSize.Width)), float(height != 0 ? height : uint32_t(DefaultMinSize.Height)) };
}

void AssetEditor::SetMaxSize(uint32_t width, uint32_t height)
{
	const auto limit = [](uint32_t value, float minimum, float defaultValue) {
		uint32_t result = value != 0 ? value : uint32_t(defaultValue);
		if (minimum >= float(result))
			result = uint32_t(minimum * 2.0f);
		return float(result);
	};
	m_MaxSize = { limit(width, m_MinSize.Width, DefaultMaxSize.Width), limit(height, m_MinSize.Height, DefaultMaxSize.Height) };
}

void AssetEditor::OnImGuiRender()
{
	ImGuiCalls* ui = ImGuiCalls::Get();
	if (!m_IsOpen || !ui)
		return;

	if (m_FocusRequested)
		ui->SetNextWindowFocus();
	ui->SetNextWindowClass(WindowClassSpec{ m_WindowClassId, 0, m_WindowClassId == 0 });
	if (m_PendingDockNodeId != 0)
	{
		ui->SetNextWindowDockIdOnce(m_PendingDockNodeId);
		m_PendingDockNodeId = 0;
	}

	OnWindowStylePush();
	ui->SetNextWindowSizeConstraints(m_MinSize, m_MaxSize);
	const bool visible = ui->Begin(m_WindowName, &m_IsOpen, GetWindowFlags());
	OnWindowStylePop();

	if (!m_Tooltip.empty())
		ui->SetItemTooltip(m_Tooltip);
	m_CurrentDockNodeId = ui->GetWindowDockId();
	if (m_FocusRequested)
	{
		ui->SetWindowFocus();
		// A window shown for the first time takes the focus on its next frame too.
		if (!ui->IsWindowAppearing())
			m_FocusRequested = false;
	}

	if (m_IsOpen && visible)
		Render();
	ui->End();

	// The close button cleared the flag during this frame.
	if (!m_IsOpen)
		OnClose();
}

} // namespace Vorna
