#!/usr/bin/env python3
# Lays out the ride display's instrument cluster (round tachometer, speed and gear, boost bar)
# in content/prefabs/LevelCanvas.json, replacing the Speed, Tachometer and Boost objects of
# PanelGamePlay. Run from the repository root: scripts/assets/hud.py
import json, math

def fmt(v, ind, width=110):
    one = json.dumps(v)
    if len(one) + ind <= width or not isinstance(v, (dict, list)):
        return one
    pad = ' ' * (ind + 2)
    if isinstance(v, list):
        return '[\n' + ',\n'.join(pad + fmt(x, ind + 2) for x in v) + '\n' + ' ' * ind + ']'
    return '{\n' + ',\n'.join(pad + json.dumps(k) + ': ' + fmt(x, ind + 2) for k, x in v.items()) + '\n' + ' ' * ind + '}'

def rt(**f):
    return {"type": "RectTransform", "fields": f}
def img(color, **f):
    d = {"color": color}; d.update(f); d["raycastTarget"] = False
    return {"type": "Image", "fields": d}
def txt(text, size, color, align="MiddleCenter"):
    return {"type": "Text", "fields": {"text": text, "fontSize": size, "color": color, "alignment": align, "raycastTarget": False}}
def obj(name, comps, children=None, rotation=None):
    o = {"name": name}
    if rotation is not None: o["rotation"] = [0, 0, (int(rotation) if rotation == int(rotation) else rotation) + 0]
    o["components"] = comps
    if children: o["children"] = children
    return o

STRETCH = dict(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0])
WHITE = [1, 1, 1, 1]
DIAL = 230          # canvas units across
R = DIAL / 2
RIM = 0.05          # of the radius
FACE = [0.04, 0.05, 0.08, 0.72]
def needle_angle(rpm):  # degrees clockwise from straight up, as the ride scripts turn the needle
    return rpm / 20 - 175

children = []
children.append(obj("Rim", [rt(**STRETCH), img([0.86, 0.89, 0.93, 1], shape="Ring", ringWidth=RIM)]))
inner = R * (1 - RIM)
# The red zone: 4,500 rpm to the needle's stop at 5,300.
red_from, red_to = needle_angle(4500), needle_angle(5300)
children.append(obj("RedZone", [rt(sizeDelta=[2 * inner, 2 * inner]),
                                img([0.9, 0.16, 0.12, 0.9], shape="Ring", ringWidth=0.12,
                                    fillAmount=round((red_to - red_from) / 360, 4))], rotation=round(-red_from, 4) + 0))
tick_outer = inner - 2
for rpm in range(0, 5001, 500):
    major = rpm % 1000 == 0
    length, width = (18, 4) if major else (10, 2)
    inner_r = tick_outer - length
    children.append(obj("Tick%d" % rpm, [
        rt(sizeDelta=[width, length], pivot=[0.5, round(-inner_r / length, 4)]),
        img(WHITE if major else [0.75, 0.78, 0.82, 1])], rotation=round(-needle_angle(rpm), 4) + 0))
for k in range(0, 6):
    a = math.radians(needle_angle(k * 1000))
    r = tick_outer - 34
    children.append(obj("Mark%d" % k, [rt(anchoredPosition=[round(r * math.sin(a), 2), round(r * math.cos(a), 2)],
                                          sizeDelta=[40, 30]), txt(str(k), 22, WHITE)]))
children.append(obj("Unit", [rt(anchoredPosition=[0, 36], sizeDelta=[120, 20]), txt("x1000 rpm", 13, [0.7, 0.73, 0.78, 1])]))
children.append(obj("Needle", [rt(sizeDelta=[6, 96], pivot=[0.5, 0.12]), img([1, 0.27, 0.15, 1])]))
children.append(obj("Cap", [rt(sizeDelta=[24, 24]), img([0.22, 0.23, 0.26, 1], shape="Circle")]))
TALL = {"type": "PortraitLayout", "fields": {"scale": 1.8, "offset": [0, -120]}}
tach = obj("Tachometer", [rt(anchoredPosition=[20, -14], sizeDelta=[DIAL, DIAL], anchorMin=[0, 1], anchorMax=[0, 1], pivot=[0, 1]),
                          img(FACE, shape="Circle"), TALL], children)

speed = obj("Speed", [rt(anchoredPosition=[258, -44], sizeDelta=[184, 100], anchorMin=[0, 1], anchorMax=[0, 1], pivot=[0, 1]),
                      img(FACE), TALL], [
    obj("SpeedText", [rt(anchoredPosition=[12, 10], sizeDelta=[112, 70], anchorMin=[0, 0.5], anchorMax=[0, 0.5], pivot=[0, 0.5]),
                      txt("0", 56, WHITE, "MiddleRight")]),
    obj("SpeedUnit", [rt(anchoredPosition=[12, 6], sizeDelta=[112, 22], anchorMin=[0, 0], anchorMax=[0, 0], pivot=[0, 0]),
                      txt("km/h", 18, [0.7, 0.73, 0.78, 1], "MiddleRight")]),
    obj("GearText", [rt(anchoredPosition=[-8, 0], sizeDelta=[50, 84], anchorMin=[1, 0.5], anchorMax=[1, 0.5], pivot=[1, 0.5]),
                     txt("N", 50, WHITE)]),
])
boost = obj("Boost", [rt(anchoredPosition=[258, -154], sizeDelta=[184, 16], anchorMin=[0, 1], anchorMax=[0, 1], pivot=[0, 1]),
                      img(FACE), TALL], [
    obj("ShiftBar", [rt(sizeDelta=[184, 16], anchorMin=[0, 0.5], anchorMax=[0, 0.5], pivot=[0, 0.5]), img([0.25, 0.8, 1, 1])]),
    obj("Caption", [rt(anchoredPosition=[0, -4], sizeDelta=[184, 18], anchorMin=[0, 0], anchorMax=[0, 0], pivot=[0, 1]),
                    txt("NITRO", 14, [0.7, 0.73, 0.78, 1], "UpperLeft")]),
])

p = 'content/prefabs/LevelCanvas.json'
lines = open(p).read().split('\n')
start = next(i for i, l in enumerate(lines) if l == '              "name": "Speed",') - 1
end = next(i for i, l in enumerate(lines) if l == '              "name": "Gear",') - 1
ind = 12
block = ',\n'.join(' ' * ind + fmt(o, ind) for o in (speed, tach, boost)) + ','
lines[start:end] = block.split('\n')
open(p, 'w').write('\n'.join(lines))
json.load(open(p))
