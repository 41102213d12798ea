// The editor's floor grid on the plane y = 0, drawn from one full-screen quad over the scene:
// the X and Z axes, minor lines every BaseCellSize, major lines every ten cells and lines at every
// metre, each a fixed number of pixels wide, fading out towards FadeDistance and behind the
// scene's geometry over DepthFadeRange. Depth is reversed (near plane at 1).
#version 450

#pragma stage vertex
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec2 a_TexCoord;

layout(location = 0) out vec2 v_NDC;
layout(location = 1) out vec2 v_TexCoord;

void main()
{
	v_NDC = a_Position.xy;
	v_TexCoord = a_TexCoord;
	gl_Position = vec4(a_Position.xy, 0.0, 1.0);
}

#pragma stage fragment
layout(std140, set = 1, binding = 0) uniform Camera
{
	mat4 ViewProjection;
	mat4 InverseViewProjection;
} u_Camera;

layout(set = 1, binding = 1) uniform texture2D u_DepthTexture;
layout(set = 1, binding = 2) uniform sampler u_DepthSampler;

// 108 bytes: five colours, then seven floats.
layout(push_constant) uniform Settings
{
	vec4 XAxisColor;
	vec4 ZAxisColor;
	vec4 MinorColor;
	vec4 MajorColor;
	vec4 MeterColor;
	float BaseCellSize;
	float FadeDistance;
	float AxisLineWidthPx;
	float MinorLineWidthPx;
	float MajorLineWidthPx;
	float MeterLineWidthPx;
	float DepthFadeRange;
} u_Settings;

layout(location = 0) in vec2 v_NDC;
layout(location = 1) in vec2 v_TexCoord;
layout(location = 0) out vec4 o_Color;

vec3 Unproject(vec2 ndc, float depth)
{
	vec4 point = u_Camera.InverseViewProjection * vec4(ndc, depth, 1.0);
	return point.xyz / point.w;
}

// How much of this pixel a line of the given pixel width covers, for lines every `spacing` metres.
float LineCoverage(vec2 planePosition, float spacing, float widthPx)
{
	vec2 cells = planePosition / max(spacing, 1e-4);
	vec2 pixelsPerCell = max(fwidth(cells), vec2(1e-6));
	vec2 distancePx = abs(fract(cells + 0.5) - 0.5) / pixelsPerCell;
	float nearest = min(distancePx.x, distancePx.y);
	// Lines thinner than their spacing on screen blend away instead of flickering.
	float density = clamp(1.0 - max(pixelsPerCell.x, pixelsPerCell.y) * widthPx * 2.0, 0.0, 1.0);
	return clamp(widthPx * 0.5 + 0.5 - nearest, 0.0, 1.0) * density;
}

float AxisCoverage(float coordinate, float widthPx)
{
	float distancePx = abs(coordinate) / max(fwidth(coordinate), 1e-6);
	return clamp(widthPx * 0.5 + 0.5 - distancePx, 0.0, 1.0);
}

vec4 Over(vec4 top, vec4 bottom)
{
	float alpha = top.a + bottom.a * (1.0 - top.a);
	vec3 color = alpha > 0.0 ? (top.rgb * top.a + bottom.rgb * bottom.a * (1.0 - top.a)) / alpha : vec3(0.0);
	return vec4(color, alpha);
}

void main()
{
	vec3 nearPoint = Unproject(v_NDC, 1.0);
	vec3 farPoint = Unproject(v_NDC, 0.0);
	vec3 ray = farPoint - nearPoint;
	if (abs(ray.y) < 1e-7)
		discard;
	float t = -nearPoint.y / ray.y;
	if (t <= 0.0)
		discard;
	vec3 position = nearPoint + t * ray;
	float gridDistance = length(position - nearPoint);

	vec4 color = vec4(u_Settings.MinorColor.rgb, u_Settings.MinorColor.a * LineCoverage(position.xz, u_Settings.BaseCellSize, u_Settings.MinorLineWidthPx));
	color = Over(vec4(u_Settings.MeterColor.rgb, u_Settings.MeterColor.a * LineCoverage(position.xz, 1.0, u_Settings.MeterLineWidthPx)), color);
	color = Over(vec4(u_Settings.MajorColor.rgb, u_Settings.MajorColor.a * LineCoverage(position.xz, u_Settings.BaseCellSize * 10.0, u_Settings.MajorLineWidthPx)), color);
	color = Over(vec4(u_Settings.ZAxisColor.rgb, u_Settings.ZAxisColor.a * AxisCoverage(position.x, u_Settings.AxisLineWidthPx)), color);
	color = Over(vec4(u_Settings.XAxisColor.rgb, u_Settings.XAxisColor.a * AxisCoverage(position.z, u_Settings.AxisLineWidthPx)), color);

	float distanceFade = clamp(1.0 - gridDistance / max(u_Settings.FadeDistance, 1e-4), 0.0, 1.0);
	float sceneDepth = textureLod(sampler2D(u_DepthTexture, u_DepthSampler), v_NDC * 0.5 + 0.5, 0.0).r;
	float depthFade = 1.0;
	if (sceneDepth > 0.0)
	{
		float sceneDistance = length(Unproject(v_NDC, sceneDepth) - nearPoint);
		depthFade = clamp((sceneDistance - gridDistance) / max(u_Settings.DepthFadeRange, 1e-4) + 1.0, 0.0, 1.0);
	}
	color.a *= distanceFade * depthFade;
	if (color.a <= 0.0)
		discard;
	o_Color = color;
}
