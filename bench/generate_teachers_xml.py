#!/usr/bin/python3
"""Writes large teachers timetable files in the layout FET writes them.

The layout follows fet-cl's *_teachers.xml byte for byte: a UTF-8 byte-order
mark, the XML declaration, one <Teacher> per teacher holding every day and
every hour of the week (a free hour holds a line of five blanks), and for a
busy hour one line with <Activity id>, <Subject>, the <Activity_Tag>s, the
<Students> sets, the <Room> and, for a virtual room, its <Real_Room>s.

A district is a union of schools of 80 teachers each: a teacher teaches only
students sets of its own school in rooms of its own school, and within one
school no students set or room is used twice at the same hour, as in a
timetable FET has solved. Some activities last two hours and then repeat
their id, subject, sets and room in the next hour, as FET writes them.

The output depends only on the size and the seed: the random numbers come
from a small generator of our own, not from Python's random module, so every
Python version writes the same bytes.

With --data DATA.fet it also writes the data file fet-cl writes beside the
teachers file (<name>_data_and_timetable.fet) for the same timetable: the
lists of days, hours, subjects, teachers and rooms, the school's structure
(Students_List: a year per school year, its classes as groups, a class's
groups "5A G1", ... as its subgroups), every activity, and the time and room
FET placed it in as locked constraints, laid out as FET lays them out. It
adds what a school's data file holds besides: lessons without a teacher (a
Tutorial for a students set at a free hour) and the not-available times of
teachers, students sets and rooms, at hours they have no lesson, drawn
from a generator of their own so that the teachers file stays the same.

    /usr/bin/python3 bench/generate_teachers_xml.py SIZE OUTPUT.xml [--data DATA.fet] [--seed N]
    /usr/bin/python3 bench/generate_teachers_xml.py --list
    /usr/bin/python3 bench/generate_teachers_xml.py --many-hours H OUTPUT.xml
"""
import argparse
import hashlib
import sys

# name: teachers, days, hours per day, students sets, rooms
SIZES = {
    "school": (80, 5, 8, 120, 40),
    "town": (400, 6, 10, 600, 120),
    "city": (1000, 6, 12, 1500, 300),
    "district": (2000, 6, 14, 3000, 600),
}

TEACHERS_PER_SCHOOL = 80

DAY_NAMES = ["Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"]

GIVEN_NAMES = [
    "Anna", "Björn", "Chloé", "Dmitri", "Elif", "Fatima", "Giulia", "Håkon", "Inés", "Jürgen",
    "Kateřina", "Lars", "María", "Niamh", "Olga", "Pál", "Quentin", "Rosa", "Søren", "Tomás",
    "Ulla", "Valérie", "Wojciech", "Xénia", "Yusuf", "Zoë", "Ahmed", "Brigitte", "Carlos", "Dörte",
    "Emil", "François", "Grete", "Hélène", "Ivan", "José", "Karin", "Łukasz", "Mette", "Nuño",
]

SURNAMES = [
    "Andersen", "Bianchi", "Castro", "Dubois", "Eriksson", "Fischer", "García", "Horváth",
    "Ivanova", "Jensen", "Kowalski", "López", "Müller", "Novák", "O'Brien", "Papadopoulos",
    "Quispe", "Rossi", "Schmidt", "Tanaka", "Urban", "Varga", "Weiß", "Xu", "Yılmaz", "Zieliński",
    "Åberg", "Børresen", "Çelik", "Dvořák", "Esposito", "Ferrández", "Gómez", "Håland",
    "Ionescu", "Jovanović", "Kühn", "Lindqvist", "Moreau", "Nieminen",
]

SCHOOL_NAMES = [
    "Ashford", "Bellmoor", "Cranleigh", "Dunmore", "Elmstead", "Fairholm", "Glenrock", "Hawthorn",
    "Ivybridge", "Juniper", "Kingsley", "Larkfield", "Millbrook", "Northgate", "Oakhurst",
    "Pinecrest", "Queensway", "Riverside", "Stonebridge", "Thornbury", "Upton", "Valewood",
    "Westfield", "Yarrow", "Zennor",
]

SUBJECTS = [
    "Mathematics", "English", "Français", "Deutsch", "Español", "Physics", "Chemistry",
    "Biology", "History", "Geography", "Music", "Art & Design", "Physical Education",
    "Computer Science", "Economics", "Philosophy", "Religious Studies", "Latin", "Drama",
    "Technology", "Ελληνικά", "Русский язык", "Citizenship", "Statistics", "Astronomy",
    "Home Economics", "Media Studies", "Psychology", "Sociology", "Business", "Robotics",
    "Geology", "Literature", "Choir", "Orchestra", "Sport <Swimming>", "Tutorial",
]

DUTIES = ["Supervision", "Staff meeting", "Mentoring"]

TAGS = ["Lab", "Double", "Exam prep", "Group work", "Support", "Advanced", "Outdoor", "Online"]

ROOM_KINDS = ["R", "Lab", "Studio", "Gym", "Hall", "ICT"]


class SplitMix64:
    """A tiny deterministic generator (splitmix64)."""

    MASK = (1 << 64) - 1

    def __init__(self, seed):
        self.state = seed & self.MASK

    def next64(self):
        self.state = (self.state + 0x9E3779B97F4A7C15) & self.MASK
        z = self.state
        z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & self.MASK
        z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & self.MASK
        return z ^ (z >> 31)

    def below(self, n):
        return self.next64() % n

    def chance(self, numerator, denominator):
        return self.below(denominator) < numerator

    def shuffle(self, items):
        for i in range(len(items) - 1, 0, -1):
            j = self.below(i + 1)
            items[i], items[j] = items[j], items[i]


def protect(text):
    """Escapes a name the way FET does in its XML output."""
    return (text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
            .replace('"', "&quot;").replace("'", "&apos;"))


def hour_names(count):
    names = []
    minutes = 8 * 60
    for _ in range(count):
        end = minutes + 45
        names.append("%02d:%02d-%02d:%02d" % (minutes // 60, minutes % 60, end // 60, end % 60))
        minutes = end + 10
    return names


def split_evenly(total, parts, index):
    """How many of total items part number index gets when shared by parts."""
    return total // parts + (1 if index < total % parts else 0)


class School:
    def __init__(self, rng, prefix, set_count, room_count):
        self.sets = self.make_sets(prefix, set_count)
        self.rooms, self.real_rooms = self.make_rooms(rng, prefix, room_count)

    @staticmethod
    def make_sets(prefix, count):
        # Classes 5A, 5B, ... and, once the classes run out, their groups.
        classes = ["%s%d%s" % (prefix, year, letter)
                   for letter in "ABCDEFGHJK" for year in range(5, 13)]
        names = classes[:count]
        group = 1
        while len(names) < count:
            for name in classes:
                if len(names) == count:
                    break
                names.append("%s G%d" % (name, group))
            group += 1
        return names

    @staticmethod
    def make_rooms(rng, prefix, count):
        names = []
        for i in range(count):
            kind = ROOM_KINDS[0] if i % 3 else ROOM_KINDS[1 + (i // 3) % (len(ROOM_KINDS) - 1)]
            names.append("%s%s %d" % (prefix, kind, 100 + i))
        # About one room in twenty is virtual: FET then lists the real rooms
        # it used below it.
        real = {}
        for i in range(0, count, 20):
            virtual = "%sVirtual %d" % (prefix, i // 20 + 1)
            members = [names[(i + 1 + k * 7) % count] for k in range(2 + rng.below(2))]
            names[i] = virtual
            real[virtual] = members
        return names, real


class Activity:
    def __init__(self, ident, subject, tags, sets, room):
        self.ident = ident
        self.subject = subject
        self.tags = tags
        self.sets = sets
        self.room = room
        self.continues = False


def teacher_names(rng, count):
    names = set()
    result = []
    while len(result) < count:
        name = "%s %s. %s" % (GIVEN_NAMES[rng.below(len(GIVEN_NAMES))],
                              chr(ord("A") + rng.below(26)),
                              SURNAMES[rng.below(len(SURNAMES))])
        # Sheet titles ignore case, so two teachers may not differ by case only.
        if name.lower() in names:
            continue
        names.add(name.lower())
        result.append(name)
    return result


def build_week(rng, teachers, days, hours, set_count, room_count):
    """Returns per teacher a list of days, each a list of hours (Activity or None)."""
    school_count = max(1, (teachers + TEACHERS_PER_SCHOOL - 1) // TEACHERS_PER_SCHOOL)
    schools = []
    for s in range(school_count):
        prefix = "" if school_count == 1 else SCHOOL_NAMES[s % len(SCHOOL_NAMES)][:3].upper() + " "
        schools.append(School(rng, prefix,
                              split_evenly(set_count, school_count, s),
                              split_evenly(room_count, school_count, s)))
    school_of = [t % school_count for t in range(teachers)]
    # A teaching load between 20 and 44 hours in a hundred.
    load = [20 + rng.below(25) for _ in range(teachers)]
    subjects_of = [[SUBJECTS[rng.below(len(SUBJECTS))] for _ in range(2)] for _ in range(teachers)]
    week = [[[None] * hours for _ in range(days)] for _ in range(teachers)]
    next_id = 1
    for d in range(days):
        for h in range(hours):
            taken_sets = [set() for _ in schools]
            taken_rooms = [set() for _ in schools]
            starting = []
            for t in range(teachers):
                previous = week[t][d][h - 1] if h > 0 else None
                continued = previous is not None and previous.continues
                if continued:
                    week[t][d][h] = previous
                    previous.continues = False
                    taken_sets[school_of[t]].update(previous.sets)
                    if previous.room is not None:
                        taken_rooms[school_of[t]].add(previous.room)
                elif rng.chance(load[t], 100):
                    starting.append(t)
            for t in starting:
                school = schools[school_of[t]]
                free_sets = [s for s in school.sets if s not in taken_sets[school_of[t]]]
                if not free_sets:
                    continue
                sets = []
                # A few activities are duties without students: FET writes
                # them with a subject and no <Students>.
                duty = rng.chance(1, 80)
                count = 0 if duty else min(len(free_sets), 1 + rng.below(3) // 2 + rng.below(5) // 4)
                for _ in range(count):
                    pick = free_sets.pop(rng.below(len(free_sets)))
                    sets.append(pick)
                taken_sets[school_of[t]].update(sets)
                free_rooms = [r for r in school.rooms if r not in taken_rooms[school_of[t]]]
                room = None
                if free_rooms and not rng.chance(1, 25):
                    room = free_rooms[rng.below(len(free_rooms))]
                    taken_rooms[school_of[t]].add(room)
                tags = []
                if rng.chance(3, 10):
                    tags.append(TAGS[rng.below(len(TAGS))])
                    if rng.chance(1, 8):
                        tags.append(TAGS[rng.below(len(TAGS))])
                subject = DUTIES[rng.below(len(DUTIES))] if duty else subjects_of[t][rng.below(2)]
                activity = Activity(next_id, subject, tags, sets, room)
                activity.continues = h + 1 < hours and rng.chance(1, 4)
                next_id += 1
                week[t][d][h] = activity
    return schools, school_of, week


def hour_line(activity, real_rooms):
    parts = ['<Activity id="%d"></Activity>' % activity.ident,
             '<Subject name="%s"></Subject>' % protect(activity.subject)]
    parts += ['<Activity_Tag name="%s"></Activity_Tag>' % protect(tag) for tag in activity.tags]
    parts += ['<Students name="%s"></Students>' % protect(s) for s in activity.sets]
    if activity.room is not None:
        parts.append('<Room name="%s"></Room>' % protect(activity.room))
        for real in real_rooms.get(activity.room, []):
            parts.append('<Real_Room name="%s"></Real_Room>' % protect(real))
    return "".join(parts)


def make_timetable(size_name, seed):
    teachers, days, hours, set_count, room_count = SIZES[size_name]
    rng = SplitMix64(seed)
    names = teacher_names(rng, teachers)
    schools, school_of, week = build_week(rng, teachers, days, hours, set_count, room_count)
    return names, schools, school_of, week


def write_file(out, size_name, timetable):
    teachers, days, hours, set_count, room_count = SIZES[size_name]
    names, schools, school_of, week = timetable
    day_names = DAY_NAMES[:days]
    labels = hour_names(hours)
    out.write("\ufeff<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Teachers_Timetable>\n")
    for t in range(teachers):
        real_rooms = schools[school_of[t]].real_rooms
        out.write('  <Teacher name="%s">\n' % protect(names[t]))
        for d in range(days):
            out.write('   <Day name="%s">\n' % day_names[d])
            for h in range(hours):
                activity = week[t][d][h]
                line = "" if activity is None else hour_line(activity, real_rooms)
                out.write('    <Hour name="%s">\n     %s\n    </Hour>\n' % (labels[h], line))
            out.write("   </Day>\n")
        out.write("  </Teacher>\n")
    out.write("</Teachers_Timetable>\n")


def write_many_hours(out, hours):
    """One teacher with one day of that many hours, each hour naming a
    students set and a room of its own: every set's and room's week then
    spans the whole day, and the students and rooms workbooks grow as the
    square of the hours while the file grows with them."""
    out.write("\ufeff<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Teachers_Timetable>\n")
    out.write('  <Teacher name="Many Hours">\n   <Day name="Monday">\n')
    for h in range(1, hours + 1):
        out.write('    <Hour name="%d">\n     <Activity id="%d"></Activity><Subject name="Subject %d"></Subject>'
                  '<Students name="Set %d"></Students><Room name="Room %d"></Room>\n    </Hour>\n' % (h, h, h, h, h))
    out.write("   </Day>\n  </Teacher>\n</Teachers_Timetable>\n")


def students_list(schools):
    """The years, groups and subgroups of every school, from its set names."""
    years = {}
    for school in schools:
        for name in school.sets:
            group, _, subgroup = name.partition(" G")
            year = group.rstrip("ABCDEFGHJK")
            groups = years.setdefault(year, {})
            subgroups = groups.setdefault(group, [])
            if subgroup:
                subgroups.append(name)
    return years


def school_extras(seed, teachers, days, hours, schools, school_of, week, first_id):
    """What a school's data file holds besides the teachers' activities,
    drawn from a generator of its own so that the teachers file stays as it
    is: lessons without a teacher (a Study for a free students set, in a
    free room), and the not-available times of teachers, students sets and
    rooms, each at a time it has no lesson."""
    rng = SplitMix64(seed ^ 0x5C400DA7A)
    taken_sets = [[[set() for _ in range(hours)] for _ in range(days)] for _ in schools]
    taken_rooms = [[[set() for _ in range(hours)] for _ in range(days)] for _ in schools]
    for t in range(teachers):
        for d in range(days):
            for h in range(hours):
                activity = week[t][d][h]
                if activity is not None:
                    taken_sets[school_of[t]][d][h].update(activity.sets)
                    if activity.room is not None:
                        taken_rooms[school_of[t]][d][h].add(activity.room)
    studies = []  # (ident, set, room or None, day, hour)
    next_id = first_id
    for s, school in enumerate(schools):
        for d in range(days):
            for h in range(hours):
                for name in school.sets:
                    if name in taken_sets[s][d][h] or not rng.chance(1, 40):
                        continue
                    taken_sets[s][d][h].add(name)
                    free_rooms = [r for r in school.rooms if r not in taken_rooms[s][d][h]]
                    room = free_rooms[rng.below(len(free_rooms))] if free_rooms else None
                    if room is not None:
                        taken_rooms[s][d][h].add(room)
                    studies.append((next_id, name, room, d, h))
                    next_id += 1
    teacher_times = []
    for t in range(teachers):
        free = [(d, h) for d in range(days) for h in range(hours) if week[t][d][h] is None]
        teacher_times.append([slot for slot in free if rng.chance(1, 10)])
    set_times = []
    room_times = []
    for s, school in enumerate(schools):
        for name in school.sets:
            set_times.append((name, [(d, h) for d in range(days) for h in range(hours)
                                     if name not in taken_sets[s][d][h] and rng.chance(1, 20)]))
        for room in school.rooms:
            room_times.append((room, [(d, h) for d in range(days) for h in range(hours)
                                      if room not in taken_rooms[s][d][h] and rng.chance(1, 20)]))
    return studies, teacher_times, set_times, room_times


def not_available(kind, who_tag, who, times, day_names, labels):
    text = ("<%s>\n\t<Weight_Percentage>100</Weight_Percentage>\n\t<%s>%s</%s>\n"
            "\t<Number_of_Not_Available_Times>%d</Number_of_Not_Available_Times>\n"
            % (kind, who_tag, protect(who), who_tag, len(times)))
    for d, h in times:
        text += ("\t<Not_Available_Time>\n\t\t<Day>%s</Day>\n\t\t<Hour>%s</Hour>\n\t</Not_Available_Time>\n"
                 % (day_names[d], protect(labels[h])))
    return text + "\t<Active>true</Active>\n\t<Comments></Comments>\n</%s>\n" % kind


def write_data_file(out, size_name, timetable, seed):
    teachers, days, hours, set_count, room_count = SIZES[size_name]
    names, schools, school_of, week = timetable
    day_names = DAY_NAMES[:days]
    labels = hour_names(hours)
    out.write('<?xml version="1.0" encoding="UTF-8"?>\n<fet version="6.8.5">\n\n')
    out.write("<Institution_Name>Generated %s</Institution_Name>\n\n" % size_name)
    out.write("<Days_List>\n<Number_of_Days>%d</Number_of_Days>\n" % days)
    for day in day_names:
        out.write("<Day>\n\t<Name>%s</Name>\n\t<Long_Name></Long_Name>\n</Day>\n" % day)
    out.write("</Days_List>\n\n<Hours_List>\n<Number_of_Hours>%d</Number_of_Hours>\n" % hours)
    for label in labels:
        out.write("<Hour>\n\t<Name>%s</Name>\n\t<Long_Name></Long_Name>\n</Hour>\n" % protect(label))
    out.write("</Hours_List>\n\n<Subjects_List>\n")
    for subject in SUBJECTS + DUTIES:
        out.write("<Subject>\n\t<Name>%s</Name>\n\t<Long_Name></Long_Name>\n\t<Code></Code>\n"
                  "\t<Comments></Comments>\n</Subject>\n" % protect(subject))
    out.write("</Subjects_List>\n\n<Teachers_List>\n")
    for name in names:
        out.write("<Teacher>\n\t<Name>%s</Name>\n\t<Long_Name></Long_Name>\n\t<Code></Code>\n"
                  "\t<Target_Number_of_Hours>0</Target_Number_of_Hours>\n\t<Qualified_Subjects>\n"
                  "\t</Qualified_Subjects>\n\t<Comments></Comments>\n</Teacher>\n" % protect(name))
    out.write("</Teachers_List>\n\n<Students_List>\n")
    for year, groups in students_list(schools).items():
        out.write("<Year>\n\t<Name>%s</Name>\n\t<Long_Name></Long_Name>\n\t<Code></Code>\n"
                  "\t<Number_of_Students>0</Number_of_Students>\n\t<Comments></Comments>\n"
                  "\t<!-- The information regarding categories, divisions of each category, and separator is "
                  "only used in the divide year automatically by categories dialog. -->\n"
                  "\t<Number_of_Categories>0</Number_of_Categories>\n\t<Separator> </Separator>\n" % protect(year))
        for group, subgroups in groups.items():
            out.write("\t<Group>\n\t\t<Name>%s</Name>\n\t\t<Long_Name></Long_Name>\n\t\t<Code></Code>\n"
                      "\t\t<Number_of_Students>0</Number_of_Students>\n\t\t<Comments></Comments>\n" % protect(group))
            for subgroup in subgroups:
                out.write("\t\t<Subgroup>\n\t\t\t<Name>%s</Name>\n\t\t\t<Long_Name></Long_Name>\n"
                          "\t\t\t<Code></Code>\n\t\t\t<Number_of_Students>0</Number_of_Students>\n"
                          "\t\t\t<Comments></Comments>\n\t\t</Subgroup>\n" % protect(subgroup))
            out.write("\t</Group>\n")
        out.write("</Year>\n")
    out.write("</Students_List>\n\n")
    # Each activity once, at the first hour it holds, with its length.
    placed = []
    for t in range(teachers):
        for d in range(days):
            for h in range(hours):
                activity = week[t][d][h]
                if activity is not None and (h == 0 or week[t][d][h - 1] is not activity):
                    length = 1
                    while h + length < hours and week[t][d][h + length] is activity:
                        length += 1
                    placed.append((activity, t, d, h, length))
    first_id = 1 + max([activity.ident for activity, _, _, _, _ in placed], default=0)
    studies, teacher_times, set_times, room_times = school_extras(
        seed, teachers, days, hours, schools, school_of, week, first_id)
    out.write("<Activity_Tags_List>\n")
    for tag in TAGS:
        out.write("<Activity_Tag>\n\t<Name>%s</Name>\n\t<Printable>true</Printable>\n"
                  "\t<Comments></Comments>\n</Activity_Tag>\n" % protect(tag))
    out.write("</Activity_Tags_List>\n\n<Activities_List>\n")
    for activity, t, d, h, length in placed:
        out.write("<Activity>\n\t<Teacher>%s</Teacher>\n\t<Subject>%s</Subject>\n"
                  % (protect(names[t]), protect(activity.subject)))
        for tag in activity.tags:
            out.write("\t<Activity_Tag>%s</Activity_Tag>\n" % protect(tag))
        for students in activity.sets:
            out.write("\t<Students>%s</Students>\n" % protect(students))
        out.write("\t<Duration>%d</Duration>\n\t<Total_Duration>%d</Total_Duration>\n\t<Id>%d</Id>\n"
                  "\t<Activity_Group_Id>0</Activity_Group_Id>\n\t<Active>true</Active>\n"
                  "\t<Comments></Comments>\n</Activity>\n" % (length, length, activity.ident))
    for ident, students, room, d, h in studies:
        out.write("<Activity>\n\t<Subject>Tutorial</Subject>\n\t<Students>%s</Students>\n"
                  "\t<Duration>1</Duration>\n\t<Total_Duration>1</Total_Duration>\n\t<Id>%d</Id>\n"
                  "\t<Activity_Group_Id>0</Activity_Group_Id>\n\t<Active>true</Active>\n"
                  "\t<Comments></Comments>\n</Activity>\n" % (protect(students), ident))
    out.write("</Activities_List>\n\n<Buildings_List>\n</Buildings_List>\n\n<Rooms_List>\n")
    for school in schools:
        for room in school.rooms:
            out.write("<Room>\n\t<Name>%s</Name>\n\t<Long_Name></Long_Name>\n\t<Code></Code>\n"
                      "\t<Building></Building>\n\t<Capacity>30000</Capacity>\n\t<Virtual>%s</Virtual>\n"
                      "\t<Comments></Comments>\n</Room>\n" % (protect(room), "true" if room in school.real_rooms else "false"))
    out.write("</Rooms_List>\n\n<Time_Constraints_List>\n")
    for t in range(teachers):
        if teacher_times[t]:
            out.write(not_available("ConstraintTeacherNotAvailableTimes", "Teacher", names[t], teacher_times[t],
                                    day_names, labels))
    for students, times in set_times:
        if times:
            out.write(not_available("ConstraintStudentsSetNotAvailableTimes", "Students", students, times,
                                    day_names, labels))
    starts = [(activity.ident, d, h) for activity, t, d, h, length in placed]
    starts += [(ident, d, h) for ident, students, room, d, h in studies]
    for ident, d, h in starts:
        out.write("<ConstraintActivityPreferredStartingTime>\n\t<Weight_Percentage>100</Weight_Percentage>\n"
                  "\t<Activity_Id>%d</Activity_Id>\n\t<Preferred_Day>%s</Preferred_Day>\n"
                  "\t<Preferred_Hour>%s</Preferred_Hour>\n\t<Permanently_Locked>true</Permanently_Locked>\n"
                  "\t<Active>true</Active>\n\t<Comments></Comments>\n</ConstraintActivityPreferredStartingTime>\n"
                  % (ident, day_names[d], protect(labels[h])))
    out.write("</Time_Constraints_List>\n\n<Space_Constraints_List>\n")
    for room, times in room_times:
        if times:
            out.write(not_available("ConstraintRoomNotAvailableTimes", "Room", room, times, day_names, labels))
    rooms = [(activity.ident, activity.room) for activity, t, d, h, length in placed if activity.room is not None]
    rooms += [(ident, room) for ident, students, room, d, h in studies if room is not None]
    for ident, room in rooms:
        out.write("<ConstraintActivityPreferredRoom>\n\t<Weight_Percentage>100</Weight_Percentage>\n"
                  "\t<Activity_Id>%d</Activity_Id>\n\t<Room>%s</Room>\n"
                  "\t<Permanently_Locked>true</Permanently_Locked>\n\t<Active>true</Active>\n"
                  "\t<Comments></Comments>\n</ConstraintActivityPreferredRoom>\n"
                  % (ident, protect(room)))
    out.write("</Space_Constraints_List>\n\n</fet>\n")


class HashingWriter:
    def __init__(self, stream):
        self.stream = stream
        self.digest = hashlib.sha256()
        self.size = 0

    def write(self, text):
        data = text.encode("utf-8")
        self.digest.update(data)
        self.size += len(data)
        self.stream.write(data)


def main():
    parser = argparse.ArgumentParser(description="Writes a large FET teachers timetable file.")
    parser.add_argument("size", nargs="?", choices=sorted(SIZES))
    parser.add_argument("output", nargs="?")
    parser.add_argument("--seed", type=int, default=20240611)
    parser.add_argument("--data", help="also write the data file FET writes beside it")
    parser.add_argument("--list", action="store_true", help="print the sizes and stop")
    parser.add_argument("--many-hours", nargs=2, metavar=("H", "OUTPUT"),
                        help="instead of a size, one teacher with one day of H hours, each its own set and room")
    args = parser.parse_args()
    if args.many_hours is not None:
        hours, output = int(args.many_hours[0]), args.many_hours[1]
        with open(output, "wb") as stream:
            writer = HashingWriter(stream)
            write_many_hours(writer, hours)
        print("%d hours %s %d bytes sha256 %s" % (hours, output, writer.size, writer.digest.hexdigest()))
        return 0
    if args.list:
        for name, (t, d, h, s, r) in SIZES.items():
            print("%s %d %d %d %d %d" % (name, t, d, h, s, r))
        return 0
    if args.size is None or args.output is None:
        parser.error("size and output are needed")
    timetable = make_timetable(args.size, args.seed)
    with open(args.output, "wb") as stream:
        writer = HashingWriter(stream)
        write_file(writer, args.size, timetable)
    print("%s %s %d bytes sha256 %s" % (args.size, args.output, writer.size, writer.digest.hexdigest()))
    if args.data:
        with open(args.data, "wb") as stream:
            writer = HashingWriter(stream)
            write_data_file(writer, args.size, timetable, args.seed)
        print("%s %s %d bytes sha256 %s" % (args.size, args.data, writer.size, writer.digest.hexdigest()))
    return 0


if __name__ == "__main__":
    sys.exit(main())
