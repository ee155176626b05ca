<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU" sourcelanguage="ru_RU">
<context>
    <name>MainWindow</name>
    <message>
        <source>Сенновара</source>
        <translation>Сенновара</translation>
    </message>
    <message>
        <source>ЭЭГ недоступно!</source>
        <translation>ЭЭГ недоступно!</translation>
    </message>
    <message>
        <source>Отсутствует соединение с веб-сервисом!</source>
        <translation>Отсутствует соединение с веб-сервисом!</translation>
    </message>
    <message>
        <source>&lt;font color="green"&gt;Соединение с веб-сервисом восстановлено!&lt;/font&gt;</source>
        <translation>&lt;font color="green"&gt;Соединение с веб-сервисом восстановлено!&lt;/font&gt;</translation>
    </message>
    <message>
        <source>Не пройдена калибровка!</source>
        <translation>Не пройдена калибровка!</translation>
    </message>
    <message>
        <source>СТАРТ</source>
        <translation>СТАРТ</translation>
    </message>
    <message>
        <source>Идет подключение к ЭЭГ</source>
        <translation>Идет подключение к ЭЭГ</translation>
    </message>
    <message>
        <source>Отсутствует связь с сервером</source>
        <translation>Отсутствует связь с сервером</translation>
    </message>
    <message>
        <source>Неверный логин/пароль для связи с сервером</source>
        <translation>Неверный логин/пароль для связи с сервером</translation>
    </message>
    <message>
        <source>Следующие контакты отошли: </source>
        <translation>Следующие контакты отошли: </translation>
    </message>
    <message>
        <source>РЕКОРДЫ ПО ХОДАМ</source>
        <translation>РЕКОРДЫ ПО ХОДАМ</translation>
    </message>
    <message>
        <source>РЕКОРДЫ ПО ВРЕМЕНИ</source>
        <translation>РЕКОРДЫ ПО ВРЕМЕНИ</translation>
    </message>
</context>
<context>
    <name>MainWindowProceedAbstract</name>
    <message>
        <source>ПРИВЕТ!</source>
        <translation>ПРИВЕТ!</translation>
    </message>
    <message>
        <source>КАК ДЕЛА?</source>
        <translation>КАК ДЕЛА?</translation>
    </message>
    <message>
        <source>ОТЛИЧНО</source>
        <translation>ОТЛИЧНО</translation>
    </message>
    <message>
        <source>ПОКА</source>
        <translation>ПОКА</translation>
    </message>
</context>
</TS>
