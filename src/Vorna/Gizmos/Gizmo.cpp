#include "Vorna/Gizmos/Gizmo.h"

#include <algorithm>
#include <cmath>

namespace Vorna::Gizmos {

namespace {

// Screen distances this close count as a tie, decided by the distance along the ray.
constexpr float ScreenTiePixels = 0.5f;

bool IsBetterHit(const ShapeHit& hit, int priority, const ShapeHit& best, int bestPriority)
{
	if (priority != bestPriority)
		return priority > bestPriority;
	if (hit.ScreenDistance < best.ScreenDistance - ScreenTiePixels)
		return true;
	return std::abs(hit.ScreenDistance - best.ScreenDistance) <= ScreenTiePixels && hit.Distance < best.Distance;
}

} // namespace

void Gizmo::AddComponent(std::unique_ptr<Component> component)
{
	Components.push_back(std::move(component));
}

void Gizmo::Clear()
{
	while (!Components.empty())
		Components.pop_back();
	State = InteractionState::Idle;
	Hovered.reset();
	ActiveDrag.reset();
}

void Gizmo::Suspend()
{
	UpdateResult result;
	result.Cancelled = State == InteractionState::Drag;
	State = InteractionState::Idle;
	Hovered.reset();
	ActiveDrag.reset();
	IsDragging = false;
	DragBegan = false;
	LastResult = std::move(result);
}

void Gizmo::UpdateFrame(const Gizmos::Camera& camera, const glm::mat4& transform)
{
	Camera = camera;
	Transform = transform;
	const glm::vec3 origin(Transform[3]);
	WorldPerPixel = Camera.WorldPerPixel(origin);

	LocalViewDirection = glm::vec3(0.0f, 0.0f, 1.0f);
	const glm::vec3 toCamera = Camera.Position - origin;
	if (glm::length(toCamera) >= 1e-5f)
	{
		const glm::vec3 local = glm::vec3(glm::inverse(Transform) * glm::vec4(glm::normalize(toCamera), 0.0f));
		const float length = glm::length(local);
		if (length > 0.0f && std::isfinite(length))
			LocalViewDirection = local / length;
	}

	for (const std::unique_ptr<Component>& component : Components)
		for (const std::shared_ptr<Shape>& shape : component->Shapes)
			if (shape)
			{
				shape->World = Transform;
				const bool dragged = ActiveDrag && ActiveDrag->Shape == shape;
				shape->OnGizmoFrame(LocalViewDirection, dragged);
			}
	for (const std::unique_ptr<Component>& component : Components)
		component->OnFrame(*this);
}

std::optional<PickResult> Gizmo::Pick(const Ray& ray, glm::vec2 mousePos, float radius) const
{
	if (!ray.IsValid())
		return std::nullopt;
	const PickContext context { &Camera, ray, mousePos, radius, Scale };
	const Shape* bestShape = nullptr;
	std::shared_ptr<Shape> bestOwned;
	ShapeHit best;
	for (const std::unique_ptr<Component>& component : Components)
		for (const std::shared_ptr<Shape>& shape : component->Shapes)
		{
			if (!shape || !shape->Visible || !shape->Pickable)
				continue;
			const std::optional<ShapeHit> hit = shape->Pick(shape->World, context);
			if (!hit || !std::isfinite(hit->Distance))
				continue;
			if (!bestShape || IsBetterHit(*hit, shape->Priority, best, bestShape->Priority))
			{
				bestShape = shape.get();
				bestOwned = shape;
				best = *hit;
			}
		}
	if (!bestShape)
		return std::nullopt;
	return PickResult { bestOwned, best.Distance, best.Point };
}

void Gizmo::Update(const InputFrame& in, float pickRadiusPixels)
{
	const bool wasDragging = IsDragging;
	UpdateResult result;
	const Ray ray = Camera.ScreenPointToRay(in.MousePos);

	if (State == InteractionState::Drag && in.Cancel)
	{
		State = InteractionState::Idle;
		ActiveDrag.reset();
		result.Cancelled = true;
	}
	else if (State == InteractionState::Drag && ActiveDrag && ActiveDrag->Component)
	{
		DragState& drag = *ActiveDrag;
		drag.Constraints = in.Constraints;
		drag.Component->OnDragStep(drag, in, Camera, false);
		const glm::mat4 delta = drag.Component->ComputeDelta(drag, ray, in.Constraints);
		result.Hovered = drag.Shape;
		result.Active = drag.Shape;
		if (in.MouseReleased)
		{
			result.Committed = delta;
			State = InteractionState::Idle;
			ActiveDrag.reset();
		}
		else
			result.Delta = delta;
	}
	else if (!Camera.ProjectToScreen(glm::vec3(Transform[3])))
	{
		Hovered.reset();
		State = InteractionState::Idle;
	}
	else
	{
		const std::optional<PickResult> pick = Pick(ray, in.MousePos, pickRadiusPixels * WorldPerPixel);
		Hovered = pick ? pick->Shape : nullptr;
		result.Hovered = Hovered;
		if (pick && in.MouseClicked)
			StartDrag(*pick, in, result);
		else
			State = pick ? InteractionState::Hover : InteractionState::Idle;
	}

	IsDragging = State == InteractionState::Drag;
	DragBegan = IsDragging && !wasDragging;
	LastResult = std::move(result);
}

void Gizmo::StartDrag(const PickResult& pick, const InputFrame& in, UpdateResult& result)
{
	const auto owner = std::find_if(Components.begin(), Components.end(), [&](const std::unique_ptr<Component>& component) {
		return std::find(component->Shapes.begin(), component->Shapes.end(), pick.Shape) != component->Shapes.end();
	});
	if (owner == Components.end())
	{
		State = InteractionState::Hover;
		return;
	}
	DragState drag;
	drag.Component = owner->get();
	drag.Shape = pick.Shape;
	drag.ShapeColor = pick.Shape->Color;
	drag.ShapeWidth = pick.Shape->Width;
	drag.StartTransform = Transform;
	drag.StartHit = pick.Point;
	drag.CurrentHit = pick.Point;
	drag.StartMouse = in.MousePos;
	drag.StartWorldPerPixel = Camera.WorldPerPixel(glm::vec3(Transform[3]));
	drag.Component->OnDragStep(drag, in, Camera, true);
	State = InteractionState::Drag;
	ActiveDrag = std::move(drag);
	result.Active = pick.Shape;
}

bool Gizmo::IsOwnedByDragged(const Shape& shape) const
{
	return ActiveDrag && ActiveDrag->Component && shape.Owner == ActiveDrag->Component;
}

void Gizmo::Draw(ImDrawList* drawList) const
{
	if (!drawList || !Camera.ProjectToScreen(glm::vec3(Transform[3])))
		return;
	const bool dragging = ActiveDrag.has_value();
	const Shape* dragged = dragging ? ActiveDrag->Shape.get() : nullptr;
	const Shape* hovered = dragging ? nullptr : Hovered.get();
	const LiveDragInfo live { dragging ? &*ActiveDrag : nullptr, dragging ? ActiveDrag->Shape : nullptr, false, Scale };

	DrawOrder.clear();
	for (const std::unique_ptr<Component>& component : Components)
		for (const std::shared_ptr<Shape>& shape : component->Shapes)
			if (shape)
				DrawOrder.push_back(shape.get());
	// Stable, so shapes of equal layer and depth keep their order and do not swap from frame to frame.
	std::stable_sort(DrawOrder.begin(), DrawOrder.end(), [this](const Shape* a, const Shape* b) {
		if (a->Layer != b->Layer)
			return a->Layer < b->Layer;
		const float za = (Camera.View * glm::vec4(a->DepthSortPoint(a->World), 1.0f)).z;
		const float zb = (Camera.View * glm::vec4(b->DepthSortPoint(b->World), 1.0f)).z;
		return za < zb;
	});

	DrawContext context { drawList, &Camera, &live, glm::vec4(1.0f), false, &Scratch };
	if (dragging)
	{
		LiveDragInfo ghost = live;
		ghost.Ghost = true;
		DrawContext ghostContext { drawList, &Camera, &ghost, glm::vec4(0.55f), true, &Scratch };
		for (const Shape* shape : DrawOrder)
			if (shape->Visible && shape->GhostWhileDragging && IsOwnedByDragged(*shape))
				shape->Draw(ActiveDrag->StartTransform, ghostContext);
	}

	const bool exclusiveDrag = dragged && dragged->ExclusiveWhileActive;
	for (const Shape* shape : DrawOrder)
	{
		const bool isHovered = shape->IsHovered(hovered);
		const bool own = dragging && IsOwnedByDragged(*shape);
		const bool active = shape == dragged;
		if ((shape->Visibility == ShapeVisibility::HoverOnly && !isHovered) || (shape->Visibility == ShapeVisibility::OwnDragOnly && !own)
			|| (dragging && !own && !active && shape->Visibility != ShapeVisibility::Always)
			|| (exclusiveDrag && !active && shape->ExclusiveWhileActive) || !shape->Visible)
			continue;
		context.Color = shape->ColorFor(isHovered, active);
		context.Active = active;
		shape->Draw(shape->World, context);
	}
}

} // namespace Vorna::Gizmos
