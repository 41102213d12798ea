#pragma once

#include <cstdint>

namespace Vorna::RHI {

enum class PrimitiveType : uint8_t
{
	PointList,
	LineList,
	TriangleList,
	TriangleStrip,
	LineStrip,
	TriangleFan
};

enum class BlendFactor : uint8_t
{
	Zero,
	One,
	SrcColor,
	InvSrcColor,
	SrcAlpha,
	InvSrcAlpha,
	DstAlpha,
	InvDstAlpha,
	DstColor,
	InvDstColor
};

enum class BlendOp : uint8_t
{
	Add,
	Subtract,
	ReverseSubtract,
	Min,
	Max
};

enum class ColorMask : uint8_t
{
	None = 0,
	Red = 1,
	Green = 2,
	Blue = 4,
	Alpha = 8,
	All = 0xF
};

// Blending of the colour attachments, one entry per render target.
struct BlendState
{
	static constexpr uint32_t MaxRenderTargets = 8;

	struct RenderTarget
	{
		bool blendEnable = false;
		BlendFactor srcBlend = BlendFactor::One;
		BlendFactor destBlend = BlendFactor::Zero;
		BlendOp blendOp = BlendOp::Add;
		BlendFactor srcBlendAlpha = BlendFactor::One;
		BlendFactor destBlendAlpha = BlendFactor::Zero;
		BlendOp blendOpAlpha = BlendOp::Add;
		ColorMask colorWriteMask = ColorMask::All;
	};

	RenderTarget targets[MaxRenderTargets];
	bool alphaToCoverageEnable = false;
};

enum class ComparisonFunc : uint8_t
{
	Never,
	Less,
	Equal,
	LessOrEqual,
	Greater,
	NotEqual,
	GreaterOrEqual,
	Always
};

struct DepthStencilState
{
	bool depthTestEnable = true;
	bool depthWriteEnable = true;
	ComparisonFunc depthFunc = ComparisonFunc::Less;
	bool stencilEnable = false;
	uint8_t stencilReadMask = 0xFF;
	uint8_t stencilWriteMask = 0xFF;
	uint8_t stencilRefValue = 0;
};

enum class RasterFillMode : uint8_t
{
	Solid,
	Wireframe
};

enum class RasterCullMode : uint8_t
{
	Back,
	Front,
	None
};

struct RasterState
{
	RasterFillMode fillMode = RasterFillMode::Solid;
	RasterCullMode cullMode = RasterCullMode::Back;
	bool frontCounterClockwise = false;
	bool depthClipEnable = true; // off: depth is clamped instead of clipped
	bool scissorEnable = false;
	int depthBias = 0;             // constant, in units of the depth format's smallest step
	float depthBiasClamp = 0.0f;   // 0: unclamped
	float slopeScaledDepthBias = 0.0f;
	float lineWidth = 1.0f; // pixels, for line topologies; limited to what the device draws
};

} // namespace Vorna::RHI
