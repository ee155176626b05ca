<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ru_RU">
<context>
    <name>MainWindow</name>
    <message>
        <source>Игра Сенновара</source>
        <translation>Sennovara game</translation>
    </message>
    <message>
        <source>ЭЭГ недоступно!</source>
        <translation>EEG unavailable!</translation>
    </message>
    <message>
        <source>НАЧАТЬ</source>
        <translation>START</translation>
    </message>
    <message>
        <source>ПРОДОЛЖИТЬ</source>
        <translation>CONTINUE</translation>
    </message>
    <message>
        <source>НАЧАТЬ
СНАЧАЛА</source>
        <translation>START
OVER</translation>
    </message>
    <message>
        <source>ВЫХОД</source>
        <translation>EXIT</translation>
    </message>
    <message>
        <source>
Предыдущий результат калибровки: %1/%2</source>
        <translation>
Previous calibration result: %1/%2</translation>
    </message>
    <message>
        <source>Остутствует связь с сервером</source>
        <translation>No connection to the server</translation>
    </message>
    <message>
        <source>Неверный логин/пароль для связи с сервером</source>
        <translation>Wrong login/password for the server</translation>
    </message>
    <message>
        <source>Идет подключение к ЭЭГ</source>
        <translation>Connecting to the EEG</translation>
    </message>
    <message>
        <source>Следующие контакты отошли: </source>
        <translation>These electrodes have come off: </translation>
    </message>
    <message>
        <source>Во всех ячейках сетки находятся изображения животных, одно из которых вначале будет выделено более ярким (светлым) цветом, и увеличено в размерах. Это – «целевое изображение». Ваша задача заключается в том, чтобы смотреть на целевое изображение и мысленно четко и эмоционально реагировать (считать) в ответ на его подсветки. В момент подсветки целевое изображение также будет немного видоизменяться. Когда все подсветки закончатся, то после небольшой паузы будет предложено следующее целевое изображение, и процесс повторится. Постарайтесь не обращать внимания и не отвлекаться на подсветки других изображений (кроме целевого), ограничить всякие движения и не отвлекаться на посторонние мысли.</source>
        <translation>Every cell of the grid holds a picture of an animal; one of them is first highlighted in a brighter (lighter) colour and enlarged. This is the “target picture”. Your task is to look at the target picture and to react in your mind, clearly and with feeling (count), each time it lights up. When it lights up, the target picture also changes a little. When all the flashes are over, after a short pause the next target picture is offered and the process repeats. Try not to pay attention to or be distracted by the flashes of the other pictures (other than the target), keep all movement to a minimum and do not let other thoughts distract you.</translation>
    </message>
    <message>
        <source>Во всех ячейках сетки находятся изображения животных, одно из которых вначале будет выделено более ярким (светлым) цветом, которое называется целевым. Ваше задание будет таким же, как и на предыдущем этапе – смотреть на целевое изображение и мысленно четко и эмоционально реагировать (считать) в ответ на его подсветки. Когда все подсветки закончатся, то после небольшой паузы будет предложено следующее целевое изображение, и процесс повторится. Старайтесь выполнять задание так же тщательно и внимательно, как и на предыдущем этапе.</source>
        <translation>Every cell of the grid holds a picture of an animal; one of them, called the target, is first highlighted in a brighter (lighter) colour. Your task is the same as in the previous stage: look at the target picture and react in your mind, clearly and with feeling (count), each time it lights up. When all the flashes are over, after a short pause the next target picture is offered and the process repeats. Try to do the task as carefully and attentively as in the previous stage.</translation>
    </message>
    <message>
        <source>Во всех ячейках сетки будут расположены буквы. Одна из букв сетки вначале будет выделена более ярким (светлым) цветом, чем остальные. Эта буква называется «целевой». Когда начнутся подсветки строк и столбцов, Вашей задачей, как и на предыдущих этапах, будет мысленно четко и эмоционально реагировать (считать) в ответ на подсветки целевой буквы. Когда все подсветки закончатся, то после небольшой паузы будет предложена следующая целевая буква, и процесс повторится. Старайтесь выполнять задание так же тщательно и внимательно, как и на предыдущем этапе.</source>
        <translation>The cells of the grid hold letters. One letter of the grid is first highlighted in a brighter (lighter) colour than the others. This letter is called the “target”. When the rows and columns start to light up, your task, as in the previous stages, is to react in your mind, clearly and with feeling (count), each time the target letter lights up. When all the flashes are over, after a short pause the next target letter is offered and the process repeats. Try to do the task as carefully and attentively as in the previous stage.</translation>
    </message>
    <message>
        <source>Теперь размер сетки немного увеличен. В остальном задание остается таким же, как и на предыдущем этапе. Одна из букв сетки вначале будет выделена более ярким (светлым) цветом, чем остальные. Это буква называется «целевой». Когда начнутся подсветки строк и столбцов, Вашей задачей будет мысленно четко и эмоционально реагировать (считать) в ответ на подсветки целевой буквы. Когда все подсветки закончатся, то после небольшой паузы будет предложена следующая целевая буква, и процесс повторится. Старайтесь выполнять задание так же тщательно и внимательно, как и на предыдущем этапе.</source>
        <translation>The grid is now a little larger. Otherwise the task stays the same as in the previous stage. One letter of the grid is first highlighted in a brighter (lighter) colour than the others. This letter is called the “target”. When the rows and columns start to light up, your task is to react in your mind, clearly and with feeling (count), each time the target letter lights up. When all the flashes are over, after a short pause the next target letter is offered and the process repeats. Try to do the task as carefully and attentively as in the previous stage.</translation>
    </message>
    <message>
        <source>Теперь сетка видоизменилась еще больше. В ней также появились различные символы и короткие фразы. Однако задание остается таким же, как и на предыдущем этапе. Одна из ячеек сетки вначале будет выделена более ярким (светлым) цветом, чем остальные. Эта ячейка называется «целевой». Целевой может стать любая ячейка на экране. Когда начнутся подсветки строк и столбцов, Вашей задачей будет мысленно четко и эмоционально реагировать (считать) в ответ на подсветки целевой ячейки. Когда все подсветки закончатся, то после небольшой паузы будет предложена следующая целевая ячейка, и процесс повторится. Старайтесь выполнять задание так же тщательно и внимательно, как и на предыдущем этапе.</source>
        <translation>The grid has changed even more. It now also holds various symbols and short phrases. The task, however, stays the same as in the previous stage. One cell of the grid is first highlighted in a brighter (lighter) colour than the others. This cell is called the “target”. Any cell on the screen can become the target. When the rows and columns start to light up, your task is to react in your mind, clearly and with feeling (count), each time the target cell lights up. When all the flashes are over, after a short pause the next target cell is offered and the process repeats. Try to do the task as carefully and attentively as in the previous stage.</translation>
    </message>
    <message>
        <source>Теперь Вы можете приступить к настоящей калибровке!</source>
        <translation>Now you can go on to the real calibration!</translation>
    </message>
    <message>
        <source>ОТДОХНИТЕ! СТАРТ ЧЕРЕЗ %i</source>
        <translation>REST! START IN %i</translation>
    </message>
    <message>
        <source>СТАРТ ЧЕРЕЗ %i</source>
        <translation>START IN %i</translation>
    </message>
    <message>
        <source>Отсутствует связь с сервером!</source>
        <translation>No connection to the server!</translation>
    </message>
    <message>
        <source>Неверный логин/пароль для связи с сервером!</source>
        <translation>Wrong login/password for the server!</translation>
    </message>
    <message>
        <source>Не получен ответ классификатора!</source>
        <translation>No answer from the classifier!</translation>
    </message>
    <message>
        <source>Жду результатов калибровки...</source>
        <translation>Waiting for the calibration results...</translation>
    </message>
    <message>
        <source>Отлично! Теперь можно приступить к настоящей калибровке!</source>
        <translation>Excellent! Now you can go on to the real calibration!</translation>
    </message>
    <message>
        <source>Отлично! Теперь возможен переход к следующему уровню тренировки.</source>
        <translation>Excellent! Now you can go on to the next training stage.</translation>
    </message>
    <message>
        <source>Необходимо потренироваться еще. Сделайте небольшую паузу и повторите процесс. Старайтесь более четко и эмоционально отмечать моменты целевых подсветок и меньше отвлекаться на другие подсветки, а также посторонние мысли.</source>
        <translation>You need a little more practice. Take a short break and try again. Try to note the moments the target lights up more clearly and with more feeling, and let the other flashes and stray thoughts distract you less.</translation>
    </message>
</context>
<context>
    <name>QWidget</name>
    <message>
        <source>Загрузка информации с сервера...</source>
        <translation>Loading data from the server...</translation>
    </message>
</context>
<context>
    <name>MainTimerStateConnectEeg</name>
    <message>
        <source>Идет подключение к ЭЭГ</source>
        <translation>Connecting to the EEG</translation>
    </message>
    <message>
        <source>ЭЭГ недоступно!</source>
        <translation>EEG unavailable!</translation>
    </message>
</context>
<context>
    <name>MainTimerStateWaitDialog</name>
    <message>
        <source>СТАРТ ЧЕРЕЗ %i</source>
        <translation>START IN %i</translation>
    </message>
</context>
</TS>
