# Builds the game's models and writes them as glTF 2.0 binaries into content/models/.
#
#   blender -b --factory-startup --python scripts/assets/models.py
#   (or scripts/assets/build, which runs exactly that)
#
# Everything is made here from primitives: nothing is imported. Each model is one .glb whose
# top-level objects are the parts the game moves on their own (a bike's body, fork and wheels; the
# rider's legs and upper body). A part's origin is its pivot, and the game places the part by its
# scene object, so object transforms are applied into the vertices before export.
#
# Coordinates below are the game's: x right, y up, z forward, metres, the bike's origin on the
# ground midway between the axles. They are turned into Blender's z-up space at the end of each part.
#
# Materials carry the look into the game: the base colour becomes the vertex colour, the roughness
# the shine, and a material whose name starts with "paint" takes the colour the scene (the garage's
# paint swatches) gives the renderer.
import math
import os
import sys

import bpy
from mathutils import Matrix, Vector

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "models")

# --- Materials -----------------------------------------------------------------------------------

_materials = {}


def mat(name, rgb, rough=0.6):
    key = name
    if key in _materials:
        return _materials[key]
    m = bpy.data.materials.new(name)
    m.use_nodes = True
    bsdf = m.node_tree.nodes["Principled BSDF"]
    bsdf.inputs["Base Color"].default_value = (rgb[0], rgb[1], rgb[2], 1.0)
    bsdf.inputs["Roughness"].default_value = rough
    bsdf.inputs["Metallic"].default_value = 0.0
    _materials[key] = m
    return m


PAINT = lambda: mat("paint", (1, 1, 1), 0.25)
CHROME = lambda: mat("chrome", (0.80, 0.82, 0.86), 0.1)
STEEL = lambda: mat("steel", (0.45, 0.46, 0.48), 0.35)
BLACK = lambda: mat("black", (0.06, 0.06, 0.07), 0.5)
RUBBER = lambda: mat("rubber", (0.05, 0.05, 0.05), 0.95)
ENGINE = lambda: mat("engine", (0.28, 0.29, 0.31), 0.4)
SEAT = lambda: mat("seat", (0.10, 0.08, 0.07), 0.8)
GLASS = lambda: mat("glass", (0.25, 0.32, 0.38), 0.05)
LAMP = lambda: mat("lamp", (1.0, 0.97, 0.85), 0.1)
TAIL = lambda: mat("taillight", (0.85, 0.05, 0.05), 0.2)

# --- Building blocks (game coordinates) ----------------------------------------------------------

_part = []  # objects of the part being built


def _take(material, smooth=True):
    o = bpy.context.active_object
    o.data.materials.append(material)
    if smooth:
        for p in o.data.polygons:
            p.use_smooth = True
    _part.append(o)
    return o


def V(p):
    return Vector((p[0], p[1], p[2]))


def box(centre, size, material, rot=(0, 0, 0), bevel=0.0):
    bpy.ops.mesh.primitive_cube_add(size=1, location=V(centre), rotation=rot)
    o = _take(material, smooth=False)
    o.scale = V(size)
    if bevel > 0:
        bpy.ops.object.transform_apply(location=False, rotation=False, scale=True)
        b = o.modifiers.new("bevel", "BEVEL")
        b.width = bevel
        b.segments = 2
        bpy.ops.object.modifier_apply(modifier="bevel")
    return o


def ball(centre, size, material, rot=(0, 0, 0), segments=12, rings=8):
    bpy.ops.mesh.primitive_uv_sphere_add(segments=segments, ring_count=rings, radius=0.5, location=V(centre),
                                         rotation=rot)
    o = _take(material)
    o.scale = V(size)
    return o


def tube(a, b, radius, material, sides=10, r2=None):
    """A cylinder from point a to point b (a cone when r2 is given)."""
    a, b = V(a), V(b)
    d = b - a
    q = Vector((0, 0, 1)).rotation_difference(d.normalized())
    if r2 is None:
        bpy.ops.mesh.primitive_cylinder_add(vertices=sides, radius=radius, depth=d.length, location=(a + b) / 2)
    else:
        bpy.ops.mesh.primitive_cone_add(vertices=sides, radius1=radius, radius2=r2, depth=d.length,
                                        location=(a + b) / 2)
    o = _take(material)
    o.rotation_mode = "QUATERNION"
    o.rotation_quaternion = q
    return o


def disc_x(centre, radius, width, material, sides=20):
    """A cylinder along x (a wheel's hub, a brake disc, a lamp face)."""
    bpy.ops.mesh.primitive_cylinder_add(vertices=sides, radius=radius, depth=width, location=V(centre),
                                        rotation=(0, math.pi / 2, 0))
    return _take(material)


def disc_z(centre, radius, width, material, sides=16):
    bpy.ops.mesh.primitive_cylinder_add(vertices=sides, radius=radius, depth=width, location=V(centre))
    return _take(material)


def ring_x(centre, major, minor, material, major_seg=28, minor_seg=8, squash=1.0):
    """A torus round the x axis (a tyre, a rim)."""
    bpy.ops.mesh.primitive_torus_add(major_segments=major_seg, minor_segments=minor_seg, major_radius=major,
                                     minor_radius=minor, location=V(centre), rotation=(0, math.pi / 2, 0))
    o = _take(material)
    o.scale = (1, 1, squash)
    return o


def arc_x(centre, radius, width, thick, start_deg, end_deg, material, steps=10):
    """A fender: a curved strip round the x axis from start to end angle (0 = forward, 90 = up)."""
    verts, faces = [], []
    for i in range(steps + 1):
        t = math.radians(start_deg + (end_deg - start_deg) * i / steps)
        for r in (radius, radius + thick):
            for x in (-width / 2, width / 2):
                verts.append((centre[0] + x, centre[1] + r * math.sin(t), centre[2] + r * math.cos(t)))
    for i in range(steps):
        a = i * 4
        b = a + 4
        # inner, outer, two sides
        faces += [(a + 0, b + 0, b + 1, a + 1), (a + 2, a + 3, b + 3, b + 2), (a + 0, a + 2, b + 2, b + 0),
                  (a + 1, b + 1, b + 3, a + 3)]
    faces += [(0, 1, 3, 2), (steps * 4 + 0, steps * 4 + 2, steps * 4 + 3, steps * 4 + 1)]
    return mesh_object(verts, faces, material, smooth=True)


def mesh_object(verts, polys, material, smooth=False):
    """A part of the faces given, each listed anticlockwise seen from outside (as Blender's own
    primitives are)."""
    me = bpy.data.meshes.new("faces")
    me.from_pydata(verts, [], polys)
    me.update()
    o = bpy.data.objects.new("faces", me)
    bpy.context.collection.objects.link(o)
    bpy.context.view_layer.objects.active = o
    o.data.materials.append(material)
    for p in o.data.polygons:
        p.use_smooth = smooth
    _part.append(o)
    return o


def hull(points, material, smooth=True):
    """The convex hull of a point cloud (a fairing, a tank, a leg shield)."""
    import bmesh
    bm = bmesh.new()
    for p in points:
        bm.verts.new(V(p))
    bmesh.ops.convex_hull(bm, input=bm.verts)
    me = bpy.data.meshes.new("hull")
    bm.to_mesh(me)
    bm.free()
    o = bpy.data.objects.new("hull", me)
    bpy.context.collection.objects.link(o)
    bpy.context.view_layer.objects.active = o
    o.data.materials.append(material)
    for p in o.data.polygons:
        p.use_smooth = smooth
    _part.append(o)
    return o


def ellipse_points(centre, rx, ry, rz, n=10, m=6):
    pts = []
    for i in range(m + 1):
        phi = math.pi * i / m
        for j in range(n):
            th = 2 * math.pi * j / n
            pts.append((centre[0] + rx * math.sin(phi) * math.cos(th), centre[1] + ry * math.cos(phi),
                        centre[2] + rz * math.sin(phi) * math.sin(th)))
    return pts


def finish_part(name, collection):
    """Joins the objects made since the last part into one object named `name`, its origin where
    the game's coordinates have theirs, and turns it into Blender's z-up space."""
    global _part
    bpy.ops.object.select_all(action="DESELECT")
    for o in _part:
        o.select_set(True)
    bpy.context.view_layer.objects.active = _part[0]
    bpy.ops.object.transform_apply(location=True, rotation=True, scale=True)
    if len(_part) > 1:
        bpy.ops.object.join()
    o = bpy.context.active_object
    o.name = name
    o.data.name = name
    # Welded seams and no faces of no area (cone tips, touching parts).
    import bmesh
    bm = bmesh.new()
    bm.from_mesh(o.data)
    bmesh.ops.remove_doubles(bm, verts=bm.verts, dist=1e-5)
    bmesh.ops.dissolve_degenerate(bm, edges=bm.edges, dist=1e-5)
    bm.to_mesh(o.data)
    bm.free()
    # Game (x, y, z) -> Blender (x, z, y): a mirror, so the faces turn back out afterwards.
    o.data.transform(Matrix(((1, 0, 0, 0), (0, 0, 1, 0), (0, 1, 0, 0), (0, 0, 0, 1))))
    o.data.flip_normals()
    o.data.use_auto_smooth = True
    o.data.auto_smooth_angle = math.radians(40)
    o.data.update()
    for c in o.users_collection:
        c.objects.unlink(o)
    collection.objects.link(o)
    _part = []
    return o


def export(collection, filename):
    bpy.ops.object.select_all(action="DESELECT")
    for o in collection.objects:
        o.select_set(True)
    path = os.path.join(OUT, filename)
    bpy.ops.export_scene.gltf(filepath=path, export_format="GLB", use_selection=True, export_apply=True,
                              export_normals=True, export_texcoords=True, export_colors=False,
                              export_materials="EXPORT", export_yup=True, export_cameras=False,
                              export_lights=False, export_animations=False, export_skins=False,
                              export_morph=False)
    print("wrote", path, len(collection.objects), "parts")


def new_collection(name):
    c = bpy.data.collections.new(name)
    bpy.context.scene.collection.children.link(c)
    return c


def clear():
    bpy.ops.object.select_all(action="SELECT")
    bpy.ops.object.delete()
    for c in list(bpy.data.collections):
        bpy.data.collections.remove(c)
    for m in list(bpy.data.meshes):
        bpy.data.meshes.remove(m)


# --- Bikes ---------------------------------------------------------------------------------------

AXLE_Y = 0.33  # the physics wheel radius: tyres touch the ground at y = 0
WHEEL_Z = 0.72  # half the wheelbase


def wheel(style, tyre_width, rim_radius, knobby=False):
    """A wheel round the origin, axis along x: tyre, rim, hub, brake disc and spokes or a cast star."""
    tyre = AXLE_Y - rim_radius
    ring_x((0, 0, 0), rim_radius + tyre / 2, tyre / 2, RUBBER(), major_seg=32, minor_seg=8,
           squash=tyre_width / tyre)
    if knobby:
        for i in range(24):
            t = 2 * math.pi * i / 24
            box((0, AXLE_Y * 0.97 * math.sin(t), AXLE_Y * 0.97 * math.cos(t)), (tyre_width * 1.05, 0.035, 0.04),
                RUBBER(), rot=(-t, 0, 0))
    ring_x((0, 0, 0), rim_radius, 0.014, CHROME() if style == "spokes" else BLACK(), major_seg=32, minor_seg=6,
           squash=tyre_width * 0.7 / 0.028)
    disc_x((0, 0, 0), 0.045, tyre_width * 1.1, STEEL(), sides=12)
    disc_x((0.055, 0, 0), rim_radius * 0.62, 0.008, STEEL(), sides=20)
    if style == "spokes":
        for i in range(16):
            t = 2 * math.pi * i / 16
            side = 0.03 if i % 2 else -0.03
            tube((side, 0.04 * math.sin(t + 0.4), 0.04 * math.cos(t + 0.4)),
                 (0, rim_radius * math.sin(t), rim_radius * math.cos(t)), 0.005, CHROME(), sides=4)
    else:
        n = 5 if style == "cast5" else 3
        for i in range(n):
            t = 2 * math.pi * i / n
            a = (0, 0.04 * math.sin(t), 0.04 * math.cos(t))
            b = (0, rim_radius * 0.98 * math.sin(t), rim_radius * 0.98 * math.cos(t))
            tube(a, b, 0.018 if n == 5 else 0.026, PAINT() if style == "cast3" else BLACK(), sides=6)


def fork_part(head, bars_up, bars_width, bars_back, fork_gap, fender=True, lamp=(0.085, 0.10),
              fork_mat=None, bars_rise=0.0):
    """The steered front end, its origin at the front axle: legs from the axle to the steering head,
    the bars, the headlight and the front fender."""
    fork_mat = fork_mat or CHROME()
    hx, hy, hz = head  # the steering head, relative to the axle
    for s in (-1, 1):
        tube((s * fork_gap, 0, 0.0), (s * fork_gap, hy * 0.55, hz * 0.55), 0.028, BLACK())
        tube((s * fork_gap, hy * 0.5, hz * 0.5), (s * fork_gap, hy, hz), 0.022, fork_mat)
    box((0, hy - 0.02, hz), (fork_gap * 2 + 0.06, 0.04, 0.07), STEEL())
    # Bars: a riser, the cross bar and the grips.
    top = (0, hy + bars_up, hz - bars_back)
    tube((0, hy, hz), top, 0.018, CHROME())
    grip_y = top[1] + bars_rise
    for s in (-1, 1):
        tube((s * 0.05, top[1], top[2]), (s * bars_width * 0.45, grip_y, top[2] - 0.03), 0.013, CHROME())
        tube((s * bars_width * 0.45, grip_y, top[2] - 0.03), (s * bars_width / 2, grip_y, top[2] - 0.05), 0.018,
             BLACK())
        box((s * bars_width * 0.42, grip_y + 0.02, top[2] - 0.0), (0.02, 0.015, 0.09), STEEL())  # levers
        ball((s * (bars_width * 0.3), grip_y + 0.05, top[2] + 0.04), (0.05, 0.03, 0.03), BLACK())  # mirrors
    if lamp:
        disc_z((0, hy - 0.04, hz + lamp[1]), lamp[0], 0.08, BLACK(), sides=16)
        disc_z((0, hy - 0.04, hz + lamp[1] + 0.041), lamp[0] * 0.85, 0.01, LAMP(), sides=16)
    if fender:
        arc_x((0, 0, 0), AXLE_Y + 0.03, 0.12, 0.012, 20, 150, PAINT(), steps=10)
    return top, grip_y


def grips(top, grip_y, bars_width):
    """Where the hands hold the bars, in the bike's space (the fork's is the front axle's)."""
    return [(s * bars_width / 2 - s * 0.03, AXLE_Y + grip_y, WHEEL_Z + top[2] - 0.045) for s in (-1, 1)]


def tail_light(centre):
    box(centre, (0.10, 0.04, 0.03), TAIL(), bevel=0.008)


def plate(centre):
    box(centre, (0.16, 0.10, 0.01), mat("plate", (0.92, 0.92, 0.88), 0.7))


def engine_block(centre, size, cylinders="single"):
    box(centre, size, ENGINE(), bevel=0.02)
    cx, cy, cz = centre
    if cylinders == "v":
        for d in (-1, 1):
            a = (0, cy + size[1] * 0.3, cz + d * 0.05)
            b = (0, cy + size[1] * 0.3 + 0.22, cz + d * 0.17)
            tube(a, b, 0.07, CHROME(), sides=12)
            for k in range(4):
                f = 0.3 + 0.17 * k
                p = Vector(a) + (Vector(b) - Vector(a)) * f
                tube(p - (Vector(b) - Vector(a)).normalized() * 0.006, p + (Vector(b) - Vector(a)).normalized() * 0.006,
                     0.09, ENGINE(), sides=12)
    else:
        tube((0, cy + size[1] / 2, cz + 0.02), (0, cy + size[1] / 2 + 0.12, cz + 0.08), 0.06, ENGINE(), sides=10)
        for k in range(3):
            y = cy + size[1] / 2 + 0.03 + 0.035 * k
            tube((0, y, cz + 0.02 + k * 0.018), (0, y + 0.008, cz + 0.024 + k * 0.018), 0.08, ENGINE(), sides=10)
    disc_x((size[0] / 2 + 0.01, cy - size[1] * 0.1, cz - 0.02), 0.07, 0.02, CHROME(), sides=14)  # side cover


# Each bike: its parts, the places the rider touches (seat, pegs, grips) and the rider's look.
def bike_scout(col):
    """A scooter: step-through body, leg shield, flat floor, small cast rims on fat tyres."""
    head = (0, 0.62, -0.16)
    top, gy = fork_part(head, 0.08, 0.62, 0.02, 0.05, fender=True, lamp=None, fork_mat=BLACK())
    # Headset cowl with the lamp, steered with the bars.
    hull(ellipse_points((0, head[1] + 0.06, head[2] + 0.02), 0.13, 0.07, 0.10), PAINT())
    disc_z((0, head[1] + 0.06, head[2] + 0.12), 0.06, 0.02, LAMP(), sides=14)
    finish_part("fork", col)
    # Body: leg shield, floor, the rounded rear body over the engine, seat.
    hull([(x, y, z) for x in (-0.22, 0.22) for (y, z) in ((0.30, 0.42), (0.95, 0.58))] +
         [(x, y, z) for x in (-0.16, 0.16) for (y, z) in ((0.30, 0.34), (0.95, 0.50))], PAINT())
    box((0, 0.27, 0.0), (0.34, 0.05, 0.72), BLACK(), bevel=0.01)
    hull(ellipse_points((0, 0.52, -0.45), 0.21, 0.22, 0.42), PAINT())
    hull(ellipse_points((0, 0.76, -0.38), 0.16, 0.06, 0.34), SEAT())
    engine_block((0.0, 0.30, -0.55), (0.14, 0.16, 0.30))
    tube((0.14, 0.22, -0.45), (0.16, 0.26, -0.95), 0.045, CHROME())
    tail_light((0, 0.66, -0.86))
    plate((0, 0.55, -0.88))
    arc_x((0, AXLE_Y, -WHEEL_Z), AXLE_Y + 0.03, 0.16, 0.012, 60, 170, PAINT(), steps=8)
    finish_part("body", col)
    wheel("cast5", 0.14, 0.17)
    finish_part("wheel_front", col)
    wheel("cast5", 0.15, 0.17)
    finish_part("wheel_rear", col)
    return dict(head=head, grips=grips(top, gy, 0.62), pegs=(0.14, 0.32, 0.12),
                torso=12, helmet=(0.95, 0.85, 0.20), jacket=(0.20, 0.35, 0.55))


def bike_roadster(col):
    """A classic naked bike: round lamp, teardrop tank, flat seat, twin pipes, spoked wheels."""
    head = (0, 0.72, -0.24)
    top, gy = fork_part(head, 0.14, 0.72, 0.08, 0.08, lamp=(0.09, 0.09))
    finish_part("fork", col)
    H = (0, AXLE_Y + head[1], WHEEL_Z + head[2])
    tube(H, (0, 0.42, 0.25), 0.03, BLACK())  # down tube
    tube(H, (0, 0.86, -0.28), 0.028, BLACK())  # backbone
    tube((0, 0.86, -0.28), (0, 0.40, -0.10), 0.028, BLACK())
    for s in (-1, 1):
        tube((s * 0.09, 0.40, -0.12), (s * 0.09, AXLE_Y, -WHEEL_Z), 0.025, BLACK())  # swingarm
        tube((s * 0.11, 0.86, -0.45), (s * 0.10, AXLE_Y + 0.02, -WHEEL_Z + 0.06), 0.022, CHROME())  # shocks
        tube((s * 0.13, 0.33, 0.12), (s * 0.14, 0.30, -0.40), 0.03, CHROME())  # pipes
        tube((s * 0.14, 0.30, -0.40), (s * 0.15, 0.36, -0.95), 0.045, CHROME(), r2=0.038)
    hull(ellipse_points((0, 0.92, 0.12), 0.17, 0.12, 0.30), PAINT())
    box((0, 0.90, -0.42), (0.26, 0.08, 0.50), SEAT(), bevel=0.03)
    box((0, 0.84, -0.70), (0.18, 0.04, 0.16), PAINT(), bevel=0.02)
    engine_block((0, 0.42, 0.05), (0.26, 0.26, 0.36))
    arc_x((0, AXLE_Y, -WHEEL_Z), AXLE_Y + 0.04, 0.15, 0.012, 70, 175, CHROME(), steps=8)
    tail_light((0, 0.86, -0.82))
    plate((0, 0.76, -0.84))
    finish_part("body", col)
    wheel("spokes", 0.11, 0.25)
    finish_part("wheel_front", col)
    wheel("spokes", 0.13, 0.25)
    finish_part("wheel_rear", col)
    return dict(head=head, grips=grips(top, gy, 0.72), pegs=(0.17, 0.36, -0.12),
                torso=18, helmet=(0.85, 0.10, 0.10), jacket=(0.12, 0.12, 0.13))


def bike_enduro(col):
    """A dirt bike: long fork, high fenders, number plate, tall thin seat, knobby tyres."""
    head = (0, 0.86, -0.30)
    top, gy = fork_part(head, 0.12, 0.80, 0.06, 0.075, fender=False, lamp=None, fork_mat=mat("gold", (0.85, 0.62, 0.18), 0.2))
    arc_x((0, 0.05, 0), AXLE_Y + 0.09, 0.12, 0.012, 40, 140, PAINT(), steps=8)  # high fender
    box((0, head[1] - 0.08, head[2] + 0.07), (0.22, 0.18, 0.02), mat("plate", (0.92, 0.92, 0.88), 0.7),
        rot=(-0.35, 0, 0), bevel=0.01)
    finish_part("fork", col)
    H = (0, AXLE_Y + head[1], WHEEL_Z + head[2])
    tube(H, (0, 0.36, 0.20), 0.03, STEEL())
    tube(H, (0, 0.90, -0.25), 0.03, STEEL())
    tube((0, 0.90, -0.25), (0, 0.38, -0.12), 0.03, STEEL())
    for s in (-1, 1):
        tube((s * 0.08, 0.38, -0.12), (s * 0.08, AXLE_Y, -WHEEL_Z), 0.028, STEEL())
        hull(ellipse_points((s * 0.15, 0.86, 0.10), 0.04, 0.14, 0.22), PAINT())  # radiator shrouds
    tube((0, 0.95, -0.35), (0, AXLE_Y + 0.05, -WHEEL_Z + 0.15), 0.035, mat("spring", (0.9, 0.75, 0.1), 0.3))
    hull(ellipse_points((0, 0.98, 0.05), 0.13, 0.09, 0.22), PAINT())
    hull([(x, y, z) for x in (-0.12, 0.12) for (y, z) in ((0.98, 0.10), (1.03, 0.08), (0.95, -0.70), (1.0, -0.72))],
         SEAT())
    hull([(x, y, z) for x in (-0.13, 0.13) for (y, z) in ((0.92, -0.35), (0.97, -0.95), (0.90, -0.95))], PAINT())
    engine_block((0, 0.40, 0.02), (0.20, 0.24, 0.30))
    tube((0.12, 0.40, 0.15), (0.15, 0.65, -0.35), 0.032, STEEL())
    tube((0.15, 0.65, -0.35), (0.16, 0.78, -0.85), 0.05, STEEL(), r2=0.04)
    tail_light((0, 0.92, -0.93))
    finish_part("body", col)
    wheel("spokes", 0.09, 0.24, knobby=True)
    finish_part("wheel_front", col)
    wheel("spokes", 0.12, 0.22, knobby=True)
    finish_part("wheel_rear", col)
    return dict(head=head, grips=grips(top, gy, 0.80), pegs=(0.16, 0.40, -0.05),
                torso=22, helmet=(1.0, 0.55, 0.05), jacket=(0.15, 0.15, 0.18))


def bike_patrol(col):
    """A touring patrol bike: a broad fairing with a tall screen, panniers, crash bars."""
    head = (0, 0.74, -0.26)
    top, gy = fork_part(head, 0.16, 0.78, 0.12, 0.085, lamp=None)
    finish_part("fork", col)
    H = (0, AXLE_Y + head[1], WHEEL_Z + head[2])
    # Frame-mounted fairing and screen (it does not steer on a tourer).
    hull([(x, y, z) for x in (-0.34, 0.34) for (y, z) in ((0.62, 0.40), (1.06, 0.30))] +
         [(x, y, z) for x in (-0.18, 0.18) for (y, z) in ((0.60, 0.62), (1.02, 0.56))], PAINT())
    hull([(x, y, z) for x in (-0.20, 0.20) for (y, z) in ((1.05, 0.42), (1.06, 0.36))] +
         [(x, y, z) for x in (-0.15, 0.15) for (y, z) in ((1.38, 0.26), (1.37, 0.23))], GLASS())
    disc_z((0, 0.86, 0.62), 0.08, 0.02, LAMP(), sides=14)
    tube(H, (0, 0.42, 0.25), 0.032, BLACK())
    hull(ellipse_points((0, 0.94, -0.02), 0.20, 0.13, 0.28), PAINT())
    box((0, 0.92, -0.40), (0.34, 0.10, 0.48), SEAT(), bevel=0.035)
    for s in (-1, 1):
        tube((s * 0.09, 0.42, -0.12), (s * 0.09, AXLE_Y, -WHEEL_Z), 0.028, BLACK())
        box((s * 0.27, 0.70, -0.70), (0.18, 0.34, 0.46), PAINT(), bevel=0.05)  # panniers
        tube((s * 0.15, 0.30, -0.05), (s * 0.17, 0.33, -0.98), 0.045, CHROME())
        tube((s * 0.20, 0.60, 0.30), (s * 0.30, 0.40, 0.28), 0.02, CHROME())  # crash bars
        tube((s * 0.30, 0.40, 0.28), (s * 0.18, 0.25, 0.18), 0.02, CHROME())
    box((0, 0.82, -0.92), (0.44, 0.18, 0.08), PAINT(), bevel=0.03)
    engine_block((0, 0.42, 0.05), (0.34, 0.26, 0.36), cylinders="v")
    arc_x((0, AXLE_Y, -WHEEL_Z), AXLE_Y + 0.04, 0.18, 0.012, 70, 175, PAINT(), steps=8)
    tail_light((0, 0.80, -0.97))
    finish_part("body", col)
    wheel("cast5", 0.12, 0.24)
    finish_part("wheel_front", col)
    wheel("cast5", 0.15, 0.24)
    finish_part("wheel_rear", col)
    return dict(head=head, grips=grips(top, gy, 0.78), pegs=(0.18, 0.36, -0.10),
                torso=8, helmet=(0.95, 0.95, 0.97), jacket=(0.10, 0.14, 0.30))


def bike_racer(col):
    """A sport bike: full fairing, clip-on bars, a low screen, a tail hump, cast three-spoke rims."""
    head = (0, 0.66, -0.20)
    top, gy = fork_part(head, -0.02, 0.62, 0.10, 0.07, lamp=None, fork_mat=mat("gold", (0.85, 0.62, 0.18), 0.2))
    finish_part("fork", col)
    # The nose with its twin lamps, the side panels down to the belly pan.
    hull([(x, y, z) for x in (-0.16, 0.16) for (y, z) in ((0.80, 0.70), (0.92, 0.62))] +
         [(x, y, z) for x in (-0.27, 0.27) for (y, z) in ((0.95, 0.40), (0.40, 0.45))] +
         [(x, y, z) for x in (-0.24, 0.24) for (y, z) in ((0.32, -0.05), (0.80, -0.10))], PAINT())
    hull([(x, y, z) for x in (-0.13, 0.13) for (y, z) in ((0.93, 0.58), (0.96, 0.55))] +
         [(x, y, z) for x in (-0.07, 0.07) for (y, z) in ((1.06, 0.36), (1.05, 0.33))], GLASS())
    for s in (-1, 1):
        box((s * 0.08, 0.84, 0.68), (0.09, 0.04, 0.02), LAMP(), rot=(0.5, 0, 0))
        tube((s * 0.08, 0.42, -0.12), (s * 0.08, AXLE_Y, -WHEEL_Z), 0.035, BLACK())
    hull(ellipse_points((0, 0.95, 0.02), 0.19, 0.11, 0.26), PAINT())
    hull([(x, y, z) for x in (-0.13, 0.13) for (y, z) in ((0.86, -0.22), (0.90, -0.40))], SEAT())
    hull([(x, y, z) for x in (-0.15, 0.15) for (y, z) in ((0.84, -0.38), (0.98, -0.48))] +
         [(x, y, z) for x in (-0.05, 0.05) for (y, z) in ((0.86, -0.92), (0.96, -0.92))], PAINT())
    tube((0.10, 0.28, -0.05), (0.13, 0.42, -0.62), 0.05, mat("titanium", (0.55, 0.52, 0.62), 0.2), r2=0.06)
    tail_light((0, 0.90, -0.93))
    finish_part("body", col)
    wheel("cast3", 0.12, 0.25)
    finish_part("wheel_front", col)
    wheel("cast3", 0.17, 0.25)
    finish_part("wheel_rear", col)
    return dict(head=head, grips=grips(top, gy, 0.62), pegs=(0.17, 0.44, -0.22),
                torso=48, helmet=(0.15, 0.40, 0.95), jacket=(0.10, 0.25, 0.75))


def bike_thunder(col):
    """A chopper: a long raked fork, ape-hanger bars, a low seat, a big V-twin, a fat rear tyre."""
    head = (0, 0.86, -0.48)
    top, gy = fork_part(head, 0.10, 0.80, 0.20, 0.07, fender=False, lamp=(0.10, 0.08), bars_rise=0.32)
    finish_part("fork", col)
    H = (0, AXLE_Y + head[1], WHEEL_Z + head[2])
    tube(H, (0, 0.30, 0.18), 0.032, CHROME())
    tube(H, (0, 0.80, -0.30), 0.032, CHROME())
    tube((0, 0.80, -0.30), (0, 0.30, -0.20), 0.03, CHROME())
    for s in (-1, 1):
        tube((s * 0.10, 0.30, -0.20), (s * 0.11, AXLE_Y, -WHEEL_Z), 0.03, CHROME())
        tube((s * 0.12, 0.66, -0.32), (s * 0.12, AXLE_Y + 0.04, -WHEEL_Z + 0.05), 0.03, CHROME())
        tube((s * 0.15, 0.46, 0.10), (s * 0.17, 0.28, -0.40), 0.04, CHROME())
        tube((s * 0.17, 0.28 + s * 0.02, -0.40), (s * 0.18, 0.30 + s * 0.05, -1.05), 0.05, CHROME(), r2=0.04)
    hull(ellipse_points((0, 0.90, 0.14), 0.15, 0.10, 0.24), PAINT())
    hull([(x, y, z) for x in (-0.17, 0.17) for (y, z) in ((0.66, -0.22), (0.72, -0.30), (0.70, -0.55))] +
         [(x, y, z) for x in (-0.08, 0.08) for (y, z) in ((0.86, -0.60), (0.80, -0.62))], SEAT())
    engine_block((0, 0.34, -0.02), (0.26, 0.20, 0.34), cylinders="v")
    arc_x((0, AXLE_Y, -WHEEL_Z), AXLE_Y + 0.04, 0.24, 0.012, 40, 180, PAINT(), steps=10)
    tail_light((0, 0.72, -1.02))
    finish_part("body", col)
    wheel("spokes", 0.09, 0.26)
    finish_part("wheel_front", col)
    wheel("cast5", 0.24, 0.22)
    finish_part("wheel_rear", col)
    return dict(head=head, grips=grips(top, gy, 0.80), pegs=(0.24, 0.36, 0.30),
                torso=-8, helmet=(0.08, 0.08, 0.08), jacket=(0.22, 0.14, 0.10))


# --- Rider ---------------------------------------------------------------------------------------

def two_bone(a, c, l1, l2, bend):
    """The middle joint of a limb from a to c with bone lengths l1, l2, bending toward `bend`."""
    a, c, bend = V(a), V(c), V(bend).normalized()
    d = c - a
    dist = min(d.length, (l1 + l2) * 0.999)
    dn = d.normalized()
    x = (l1 * l1 - l2 * l2 + dist * dist) / (2 * dist)
    h = math.sqrt(max(l1 * l1 - x * x, 0.0))
    side = (bend - dn * bend.dot(dn)).normalized()
    return a + dn * x + side * h, a + dn * dist


def rider(col, fit):
    """The rider, posed on one bike: legs (hips, thighs, shins, boots) and the upper body (torso,
    arms, gloves, helmet), each with its origin at the hip so the game can lean and tuck them."""
    hip = V(fit["hip"])
    jacket = mat("jacket_" + str(fit["jacket"]), fit["jacket"], 0.7)
    stripe = mat("jacket_stripe", (0.95, 0.80, 0.15), 0.5)
    pants = mat("pants", (0.16, 0.18, 0.24), 0.8)
    boots = mat("boots", (0.07, 0.07, 0.07), 0.5)
    gloves = mat("gloves", (0.09, 0.09, 0.09), 0.6)
    helmet = mat("helmet_" + str(fit["helmet"]), fit["helmet"], 0.15)
    visor = mat("visor", (0.05, 0.06, 0.08), 0.05)
    skin = mat("skin", (0.85, 0.66, 0.52), 0.7)

    def rel(p):
        return Vector(p) - hip

    # Legs: thighs forward to the knees, shins down to the boots on the pegs.
    for s in (-1, 1):
        h = hip + Vector((s * 0.11, 0, 0))
        foot = Vector((s * fit["pegs"][0], fit["pegs"][1] + 0.04, fit["pegs"][2]))
        knee, foot = two_bone(h, foot, 0.44, 0.44, (s * 0.3, 0.6, 1.0))
        tube(rel(h), rel(knee), 0.075, pants, sides=10, r2=0.062)
        ball(rel(knee), (0.13, 0.13, 0.13), pants, segments=10, rings=6)
        tube(rel(knee), rel(foot), 0.058, boots, sides=10, r2=0.05)
        box(rel(foot + Vector((0, -0.01, 0.06))), (0.10, 0.08, 0.24), boots, bevel=0.02)
    ball((0, 0.0, 0.0), (0.34, 0.20, 0.26), pants)
    finish_part("rider_legs", col)

    # Upper body: the torso leans forward by fit["torso"] degrees from upright.
    t = math.radians(fit["torso"])
    up = Vector((0, math.cos(t), math.sin(t)))
    neck = hip + up * 0.56
    chest = hip + up * 0.32
    tube(rel(hip + up * 0.05), rel(neck - up * 0.06), 0.15, jacket, sides=12, r2=0.17)
    ball(rel(chest), (0.38, 0.40, 0.27), jacket, segments=14, rings=8, rot=(t, 0, 0))
    ball(rel(neck - up * 0.02), (0.40, 0.14, 0.24), jacket, rot=(t, 0, 0))  # shoulders
    tube(rel(hip + up * 0.30 + Vector((0.18, 0, 0))), rel(neck + Vector((0.17, -0.02, 0))), 0.018, stripe, sides=6)
    tube(rel(hip + up * 0.30 - Vector((0.18, 0, 0))), rel(neck + Vector((-0.17, -0.02, 0))), 0.018, stripe, sides=6)
    tube(rel(neck - up * 0.04), rel(neck + up * 0.10), 0.05, skin, sides=8)
    head = neck + up * 0.18 + Vector((0, 0.02, 0.03))
    ball(rel(head), (0.29, 0.30, 0.32), helmet, segments=16, rings=10)
    ball(rel(head + Vector((0, -0.02, 0.085))), (0.22, 0.12, 0.16), visor, segments=12, rings=6)
    box(rel(head + Vector((0, -0.12, 0.10))), (0.14, 0.06, 0.08), helmet, bevel=0.02)  # chin bar
    for s in (-1, 1):
        shoulder = neck + Vector((s * 0.19, -0.05, 0))
        grip = Vector(fit["grips"][0 if s < 0 else 1])
        elbow, hand = two_bone(shoulder, grip, 0.31, 0.31, (s * 1.0, -0.5, -0.3))
        tube(rel(shoulder), rel(elbow), 0.055, jacket, sides=10, r2=0.048)
        ball(rel(elbow), (0.10, 0.10, 0.10), jacket, segments=8, rings=6)
        tube(rel(elbow), rel(hand), 0.045, jacket, sides=10, r2=0.04)
        ball(rel(hand), (0.085, 0.075, 0.10), gloves, segments=8, rings=6)
    finish_part("rider_upper", col)


# --- Course props ---------------------------------------------------------------------------------
# Each fits the unit box round its origin, as the built-in shapes do, so the course sizes it with
# its object's scale exactly as before.

def props(col):
    # Kept light: a course holds dozens of coins in view at once, each drawn twice (with its shadow).
    gold = mat("paint_gold", (1, 1, 1), 0.15)
    # A coin, its faces toward +-z: a raised rim and a star on each face.
    bpy.ops.mesh.primitive_cylinder_add(vertices=20, radius=0.5, depth=0.6, location=(0, 0, 0))
    _take(gold)
    for side in (-1, 1):
        ring_x((0, 0, side * 0.3), 0.44, 0.05, gold, major_seg=20, minor_seg=3)
        _part[-1].rotation_euler = (0, 0, 0)
        pts = []
        for k in range(10):
            r = 0.30 if k % 2 == 0 else 0.13
            t = math.pi / 2 + k * math.pi / 5
            pts.append((r * math.cos(t), r * math.sin(t)))
        for k in range(10):
            a, b = pts[k], pts[(k + 1) % 10]
            hull([(0, 0, side * 0.3), (0, 0, side * 0.42), (a[0], a[1], side * 0.3), (a[0], a[1], side * 0.36),
                  (b[0], b[1], side * 0.3), (b[0], b[1], side * 0.36)], gold, smooth=False)
    finish_part("coin", col)

    # A round bomb: the black shell, a steel collar and cap with a red lamp, a short fuse.
    ball((0, 0, 0), (1, 1, 1), mat("bomb", (0.05, 0.05, 0.06), 0.25), segments=16, rings=10)
    tube((0, 0.40, 0), (0, 0.52, 0), 0.16, STEEL(), sides=14)
    ring_x((0, 0.52, 0), 0.16, 0.03, STEEL(), major_seg=14, minor_seg=6)
    _part[-1].rotation_euler = (math.pi / 2, 0, 0)
    tube((-0.09, 0.52, 0), (-0.17, 0.68, 0.04), 0.025, mat("fuse", (0.75, 0.65, 0.45), 0.9), sides=6)
    # Rivets round its middle.
    for k in range(8):
        t = 2 * math.pi * k / 8
        ball((0.5 * math.cos(t), 0.0, 0.5 * math.sin(t)), (0.05, 0.05, 0.05), STEEL(), segments=4, rings=3)
    finish_part("bomb", col)

    # The lamp on the cap is the game's own (a plain sphere it blinks), at (0.05, 0.56, 0).

    # An explosive drum (diameter 1, height 1): painted shell, ribs, rims and a lid with a bung.
    shell = mat("paint_drum", (1, 1, 1), 0.35)
    bpy.ops.mesh.primitive_cylinder_add(vertices=18, radius=0.48, depth=1.0, location=(0, 0, 0),
                                        rotation=(math.pi / 2, 0, 0))
    _take(shell)
    for y in (-0.48, -0.17, 0.17, 0.48):
        bpy.ops.mesh.primitive_torus_add(major_segments=18, minor_segments=3, major_radius=0.485, minor_radius=0.022,
                                         location=(0, y, 0), rotation=(math.pi / 2, 0, 0))
        _take(STEEL() if abs(y) > 0.4 else shell)
    disc_z((0.2, 0.5, 0.05), 0.06, 0.03, STEEL(), sides=10)
    _part[-1].rotation_euler = (math.pi / 2, 0, 0)
    # A warning diamond on two sides.
    for side in (-1, 1):
        box((0, 0.0, side * 0.485), (0.26, 0.26, 0.02), mat("warning", (1.0, 0.78, 0.05), 0.5), rot=(0, 0, math.pi / 4))
        box((0, 0.0, side * 0.495), (0.12, 0.12, 0.02), mat("warning_mark", (0.06, 0.06, 0.06), 0.5), rot=(0, 0, math.pi / 4))
    finish_part("drum", col)

    hurdle()
    finish_part("hurdle", col)
    block()
    finish_part("block", col)
    stopwatch()
    finish_part("stopwatch", col)
    checkpoint_arch()
    finish_part("checkpoint", col)


# --- Course dressing ------------------------------------------------------------------------------
# Thin pieces laid in long rows, seen mostly from afar: a file of their own (dressing.glb), since
# the renderer cuts coarser details for the props only, and for these each detail in view would
# be one more draw for nothing simpler to draw (their boxes do not simplify).

def dressing(col):
    glint()
    finish_part("glint", col)
    drop_sign()
    finish_part("sign_drop", col)
    for length in RAIL_LENGTHS:
        rail(length)
        finish_part("rail_%d" % length, col)


# A coin's glint: a star of thin spikes, four long ones across the coin's face and two toward its
# faces, and four short diagonals, drawn in a colour brighter than any lit surface (the game's,
# through the paint), so that it reads from any side. Fits the unit box.
def glint():
    shine = mat("paint_glint", (1, 1, 1), 0.0)
    r = 0.7071
    for (axis, long, short) in (((1, 0, 0), 0.5, 0.12), ((0, 1, 0), 0.5, 0.12), ((0, 0, 1), 0.32, 0.1),
                                ((r, r, 0), 0.26, 0.09), ((r, -r, 0), 0.26, 0.09)):
        a = Vector(axis)
        # Two directions across the spike.
        n1 = a.orthogonal().normalized()
        n2 = a.cross(n1).normalized()
        pts = [tuple(a * long), tuple(-a * long)]
        for n in (n1, -n1, n2, -n2):
            pts.append(tuple(n * short))
        hull(pts, shine, smooth=False)


def _clip(poly, inside):
    """Sutherland-Hodgman: the part of a convex 2D polygon where inside(p) >= 0 (a linear test)."""
    out = []
    for i in range(len(poly)):
        a, b = poly[i], poly[(i + 1) % len(poly)]
        fa, fb = inside(a), inside(b)
        if fa >= 0:
            out.append(a)
        if (fa >= 0) != (fb >= 0):
            t = fa / (fa - fb)
            out.append((a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t))
    return out


def _area(poly):
    return 0.5 * abs(sum(poly[i][0] * poly[(i + 1) % len(poly)][1] - poly[(i + 1) % len(poly)][0] * poly[i][1]
                         for i in range(len(poly))))


def striped_panel(x0, x1, y0, y1, z0, z1, width, slope, materials):
    """A slab from (x0, y0, z0) to (x1, y1, z1) cut into diagonal bands `width` wide across x (each
    band's edge leaning `slope` in x per unit of y), the bands taking `materials` in turn."""
    rect = [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]
    lo = x0 - abs(slope) * (y1 - y0) - width
    k = 0
    while lo < x1 + abs(slope) * (y1 - y0):
        a, b = lo, lo + width
        band = _clip(rect, lambda p, a=a: (p[0] - slope * (p[1] - y0)) - a)
        band = _clip(band, lambda p, b=b: b - (p[0] - slope * (p[1] - y0))) if band else []
        if len(band) >= 3 and _area(band) > 1e-4:
            hull([(x, y, z) for (x, y) in band for z in (z0, z1)], materials[k % len(materials)], smooth=False)
        lo = b
        k += 1


# A striped hurdle, in its collider's unit box (the course scales it to the board's width, 1.2 m
# high, 0.4 m deep): a red and white board on two dark trestles with feet across the way.
def hurdle():
    red = mat("hurdle_red", (0.85, 0.06, 0.05), 0.45)
    white = mat("hurdle_white", (0.95, 0.95, 0.93), 0.45)
    # Bands about 0.45 m wide on the 4 m board the courses use, leaning like road-works boards.
    striped_panel(-0.5, 0.5, -0.05, 0.5, -0.12, 0.12, 0.11, 0.35, (red, white))
    frame = mat("hurdle_frame", (0.12, 0.12, 0.13), 0.5)
    for x in (-0.42, 0.42):
        box((x, -0.27, 0), (0.035, 0.46, 0.16), frame)
        box((x, -0.47, 0), (0.05, 0.06, 1.0), frame)
    # A rail under the board along its length.
    box((0, -0.10, 0), (0.9, 0.05, 0.1), frame)


# The drifting block, in its collider's unit box: a yellow crate in a dark steel frame, black
# warning bands across the faces that meet the rider, so it reads as a hazard on the move.
def block():
    yellow = mat("block_yellow", (1.0, 0.74, 0.05), 0.5)
    black = mat("block_black", (0.07, 0.07, 0.07), 0.5)
    frame = mat("block_frame", (0.22, 0.23, 0.25), 0.35)
    box((0, 0, 0), (0.94, 0.94, 0.9), yellow)
    for side in (-1, 1):
        striped_panel(-0.45, 0.45, -0.45, 0.45, side * 0.45, side * 0.47, 0.18, 1.0, (black, yellow))
    e = 0.5 - 0.04
    for a in (-e, e):
        for b in (-e, e):
            box((a, b, 0), (0.08, 0.08, 1.0), frame)
            box((a, 0, b), (0.08, 1.0, 0.08), frame)
            box((0, a, b), (1.0, 0.08, 0.08), frame)


# A time pickup, in metres round its middle: a stopwatch standing on edge, facing along the road
# (both faces alike), a cyan case with a white dial, black hands at ten past, a crown and two
# buttons on top.
def stopwatch():
    case = mat("watch_case", (0.10, 0.80, 0.92), 0.3)
    dial = mat("watch_dial", (0.97, 0.97, 0.95), 0.4)
    black = mat("watch_black", (0.06, 0.06, 0.07), 0.5)
    metal = mat("watch_metal", (0.80, 0.82, 0.86), 0.1)
    disc_z((0, 0, 0), 0.45, 0.16, case, sides=20)
    for side in (-1, 1):
        disc_z((0, 0, side * 0.085), 0.37, 0.02, dial, sides=20)
        z = side * 0.1
        box((0, 0.12, z), (0.04, 0.26, 0.015), black)
        box((0.09, 0.03, z), (0.2, 0.035, 0.015), black, rot=(0, 0, math.radians(20)))
        disc_z((0, 0, z), 0.035, 0.02, black, sides=8)
        for k in range(12):
            t = 2 * math.pi * k / 12
            box((0.31 * math.sin(t), 0.31 * math.cos(t), z), (0.025, 0.06 if k % 3 == 0 else 0.035, 0.012), black,
                rot=(0, 0, -t))
    tube((0, 0.44, 0), (0, 0.55, 0), 0.05, metal, sides=8)
    tube((0, 0.55, 0), (0, 0.6, 0), 0.09, metal, sides=10)
    for sx in (-1, 1):
        a = math.radians(40 * sx)
        tube((0.44 * math.sin(a), 0.44 * math.cos(a), 0), (0.53 * math.sin(a), 0.53 * math.cos(a), 0), 0.04, metal,
             sides=6)


# A checkpoint arch over the 8 m road, in metres (origin on the road at its middle): two banded
# pillars outside the road's edges, a banner across with a white tick, and a pennant on each pillar.
def checkpoint_arch():
    green = mat("check_green", (0.10, 0.72, 0.22), 0.45)
    white = mat("check_white", (0.95, 0.96, 0.95), 0.45)
    pole = mat("check_pole", (0.85, 0.85, 0.82), 0.3)
    flag = mat("check_flag", (1.0, 0.82, 0.05), 0.6)
    for side in (-1, 1):
        x = side * 4.45
        for i in range(4):
            tube((x, i * 1.125, 0), (x, (i + 1) * 1.125, 0), 0.2, green if i % 2 == 0 else white, sides=8)
        disc_z((x, 0.06, 0), 0.32, 0.12, pole, sides=10)
        _part[-1].rotation_euler = (math.pi / 2, 0, 0)
        tube((x, 4.5, 0), (x, 5.9, 0), 0.035, pole, sides=6)
        # A pennant flying outward from its pole.
        hull([(x, 5.85, 0), (x, 5.35, 0), (x + side * 0.9, 5.62, 0), (x, 5.85, 0.03), (x, 5.35, 0.03),
              (x + side * 0.9, 5.62, 0.02)], flag, smooth=False)
    # The banner: green, a white band along each edge, the tick in a white disc at its middle.
    box((0, 4.15, 0), (8.6, 0.8, 0.22), green)
    for y in (3.80, 4.50):
        box((0, y, 0), (8.62, 0.07, 0.24), white)
    for side in (-1, 1):
        disc_z((0, 4.15, side * 0.12), 0.34, 0.03, white, sides=16)
        box((-0.07, 4.09, side * 0.14), (0.08, 0.22, 0.02), green, rot=(0, 0, math.radians(40)))
        box((0.06, 4.16, side * 0.14), (0.08, 0.40, 0.02), green, rot=(0, 0, math.radians(-35)))
        # Chevrons along the banner on both sides of the disc, pointing in at it.
        for x in (-3.0, -1.6, 1.6, 3.0):
            for up in (-1, 1):
                lean = 35 * up * (1 if x < 0 else -1)
                box((x, 4.15 + up * 0.1, side * 0.12), (0.08, 0.26, 0.02), white, rot=(0, 0, math.radians(lean)))


# A warning sign for a drop, in metres: a yellow triangle with a road ending at a step, both faces
# alike, on a post held by two brackets off the road's side face (origin at the road's top edge, +x
# away from the road), so that none of it stands over the road.
def drop_sign():
    post = mat("sign_post", (0.30, 0.31, 0.33), 0.4)
    yellow = mat("sign_yellow", (1.0, 0.80, 0.05), 0.5)
    black = mat("sign_black", (0.05, 0.05, 0.05), 0.5)
    px = 0.68
    box((px, 0.2, 0), (0.09, 2.2, 0.09), post)
    for y in (-0.25, -0.75):
        box((px / 2, y, 0), (px, 0.08, 0.08), post)
    cy = 1.75
    r = 0.62
    tri = [(px + r * math.cos(math.radians(90 + 120 * k)), cy + r * math.sin(math.radians(90 + 120 * k)))
           for k in range(3)]
    hull([(x, y, zz) for (x, y) in tri for zz in (-0.02, 0.02)], black, smooth=False)
    inner = [(px + (x - px) * 0.78, cy + (y - cy) * 0.78) for (x, y) in tri]
    for side in (-1, 1):
        hull([(x, y, side * zz) for (x, y) in inner for zz in (0.02, 0.035)], yellow, smooth=False)
        # The pictogram: a road that stops, and an arrow down past its end.
        z = side * 0.04
        box((px - 0.12, cy - 0.10, z), (0.30, 0.07, 0.01), black)
        box((px + 0.08, cy - 0.22, z), (0.05, 0.22, 0.01), black)
        hull([(px + 0.01, cy - 0.30, z - 0.005), (px + 0.15, cy - 0.30, z - 0.005), (px + 0.08, cy - 0.40, z - 0.005),
              (px + 0.01, cy - 0.30, z + 0.005), (px + 0.15, cy - 0.30, z + 0.005), (px + 0.08, cy - 0.40, z + 0.005)],
             black, smooth=False)


# Guard rails along both edges of the 8 m road, in metres (origin on the road's top at its middle):
# on each side a galvanised beam on posts fixed to the road slab's side face, so nothing of them
# stands on the road, `length` metres along z round the origin with a post every 4 m (2 m in from
# each end, so pieces laid end to end keep the spacing). Both sides are one mesh, and every post
# is five faces and a red reflector facing the road: a course lays hundreds of metres of them, and
# the software renderer pays per vertex.
RAIL_LENGTHS = (32,)
ROAD_HALF_WIDTH = 4.0


def open_box(centre, size, material, skip):
    """A box without the faces named in `skip` (of "-x", "+x", "-y", "+y", "-z", "+z")."""
    cx, cy, cz = centre
    hx, hy, hz = size[0] / 2, size[1] / 2, size[2] / 2
    faces = {
        "+x": [(hx, -hy, -hz), (hx, hy, -hz), (hx, hy, hz), (hx, -hy, hz)],
        "-x": [(-hx, -hy, -hz), (-hx, -hy, hz), (-hx, hy, hz), (-hx, hy, -hz)],
        "+y": [(-hx, hy, -hz), (-hx, hy, hz), (hx, hy, hz), (hx, hy, -hz)],
        "-y": [(-hx, -hy, -hz), (hx, -hy, -hz), (hx, -hy, hz), (-hx, -hy, hz)],
        "+z": [(-hx, -hy, hz), (hx, -hy, hz), (hx, hy, hz), (-hx, hy, hz)],
        "-z": [(-hx, -hy, -hz), (-hx, hy, -hz), (hx, hy, -hz), (hx, -hy, -hz)],
    }
    verts, polys = [], []
    for name, quad in faces.items():
        if name in skip:
            continue
        polys.append(tuple(range(len(verts), len(verts) + 4)))
        verts += [(cx + x, cy + y, cz + z) for (x, y, z) in quad]
    return mesh_object(verts, polys, material)


def quad(points, material):
    """One face; its corners turn anticlockwise seen from the side it faces."""
    return mesh_object(list(points), [(0, 1, 2, 3)], material)


def rail(length):
    beam = mat("rail_beam", (0.72, 0.74, 0.76), 0.25)
    post = mat("rail_post", (0.30, 0.31, 0.33), 0.45)
    band = mat("rail_band", (0.85, 0.08, 0.06), 0.4)
    half = length / 2
    for side in (-1, 1):
        edge = side * ROAD_HALF_WIDTH
        # The beam: its ends are hidden where pieces meet, its underside is never seen.
        open_box((edge + side * 0.04, 0.58, 0), (0.06, 0.30, length), beam, skip=("-y",))
        for k in range(int(length // 4)):
            z = -half + 2 + 4 * k
            open_box((edge + side * 0.115, 0.28, z), (0.09, 1.1, 0.09), post, skip=("-y",))
            # A red reflector on the beam's road side at each post, which the eye follows along the
            # road.
            x = edge + side * 0.006
            y0, y1, z0, z1 = 0.51, 0.65, z - 0.06, z + 0.06
            if side > 0:  # facing -x
                quad([(x, y0, z0), (x, y0, z1), (x, y1, z1), (x, y1, z0)], band)
            else:  # facing +x
                quad([(x, y0, z0), (x, y1, z0), (x, y1, z1), (x, y0, z1)], band)


def main():
    import json
    os.makedirs(OUT, exist_ok=True)
    # Where the rider's hips sit is the game's data (the scene places the rider there).
    with open(os.path.join(OUT, "..", "bikes", "bikes.json")) as f:
        seats = {b["model"]: b["seat"] for b in json.load(f)["bikes"] if "model" in b}
    for name, build in (("scout", bike_scout), ("roadster", bike_roadster), ("enduro", bike_enduro),
                        ("patrol", bike_patrol), ("racer", bike_racer), ("thunder", bike_thunder)):
        clear()
        _materials.clear()
        col = new_collection(name)
        fit = build(col)
        fit["hip"] = seats[name]
        rider(col, fit)
        export(col, name + ".glb")
    clear()
    _materials.clear()
    col = new_collection("props")
    props(col)
    export(col, "props.glb")
    clear()
    _materials.clear()
    col = new_collection("dressing")
    dressing(col)
    export(col, "dressing.glb")


if __name__ == "__main__":
    main()
